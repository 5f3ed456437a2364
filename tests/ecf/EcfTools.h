#pragma once

#include <QByteArray>
#include <QMultiHash>
#include <QString>
#include <QTemporaryDir>

// What the electronic-receipt tests share: throwaway signing certificates, the
// authority's schemas, and the command-line checks a document must pass.
class EcfTools
{
public:
    EcfTools();
    // Empty when the tools are usable; otherwise why not (the test skips).
    QString unavailable() const { return m_unavailable; }

    static constexpr const char *kPassword = "Firma.Prueba-2026";
    // A self-signed RSA certificate with its key, valid from now for `days`,
    // as a PKCS#12 file sealed with kPassword. Returns its path; the PEM
    // certificate lies beside it (certificatePem()).
    QString makeCertificate(const QString &name, int days);
    QString certificatePem(const QString &p12) const;
    QString folder() const { return m_dir.path(); }

    // The schema of a document type (31, 32, 34, 44, 45), or of the summary.
    // libxml2 refuses two slips of the authority's files (a "(?:" group in a
    // few patterns, a type named with a leading blank): the test validates
    // against a copy in its own folder with those mended, which accepts the
    // same documents.
    QString schemaOf(int ecfType);
    QString summarySchema();
    // xmllint's complaint, empty when the document matches its schema.
    QString schemaErrors(const QByteArray &xml, const QString &schema);
    // xmlsec1's complaint, empty when the signature verifies with the
    // certificate it carries, trusting `certificatePem`.
    QString signatureErrors(const QByteArray &xml, const QString &certificatePem);

    // Element texts by their path below the root ("Encabezado/Totales/MontoTotal").
    static QMultiHash<QString, QString> fields(const QByteArray &xml);

private:
    QString run(const QString &program, const QStringList &arguments, int *exitCode);
    QString writeTemp(const QByteArray &content);
    QString mendedSchema(const QString &fileName);

    QTemporaryDir m_dir;
    QString m_unavailable;
    int m_files = 0;
};
