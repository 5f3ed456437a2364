#!/usr/bin/env bash
# Installs the Debian packages the suite builds, runs and tests with.
# Idempotent: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache
  qt6-base-dev qt6-base-dev-tools
  libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc libsqlite3-dev
  mariadb-server mariadb-client odbc-mariadb unixodbc-dev unixodbc galera-4 rsync
  libkainjow-mustache-dev libcurl4-openssl-dev zlib1g-dev libsodium-dev
  poppler-utils xvfb xauth fonts-dejavu-core qt6-translations-l10n
  qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev
  cups cups-client libcups2-dev python3
  python3-pyftpdlib python3-openssl openssl
  onboard
  libxml2-dev libxmlsec1-dev libxmlsec1-openssl xmlsec1 libxml2-utils
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
