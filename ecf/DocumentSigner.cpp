/*
 * Loads a PKCS#12 signing certificate, checks it with OpenSSL so the cashier gets a specific
 * message in Spanish, and keeps its private key as an xmlsec key for enveloped XML signatures.
 * open reads the file, checks the password and the validity window, sets up libxml2 and xmlsec
 * once per process, and then loads the key from the same bytes. sign adds a signature template to
 * the document, signs it with a copy of the stored key, and returns the first six characters of
 * the signature value. The Key struct owns the xmlsec key, so it is released with the signer.
 */
#include "DocumentSigner.h"

#include <QFile>
#include <QFileInfo>
#include <mutex>

#include <openssl/bio.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

using namespace Qt::StringLiterals;

namespace quendra::ecf {

// Owns the loaded xmlsec key and destroys it with the signer; a null key, left when loading
// failed, is not touched.
struct DocumentSigner::Key
{
    xmlSecKeyPtr key = nullptr;
    ~Key()
    {
        if (key)
            xmlSecKeyDestroy(key);
    }
};

namespace {

// The libraries are set up once per process and stay up until it ends.
bool librariesReady()
{
    static bool ready = false;
    static std::once_flag once;
    // call_once makes concurrent first callers wait for a single setup; a failed setup stays false
    // for the life of the process and is never retried.
    std::call_once(once, [] {
        xmlInitParser();
        ready = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 &&
                xmlSecCryptoAppInit(nullptr) >= 0 && xmlSecCryptoInit() >= 0;
    });
    return ready;
}

// Converts an ASN.1 time to UTC; null or unparsable input gives an invalid QDateTime. tm_year
// counts from 1900 and tm_mon from zero, hence the offsets.
QDateTime timeOf(const ASN1_TIME *time)
{
    struct tm parts = {};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

// What the certificate file holds, checked the way a cashier can act on.
QString checkCertificate(const QString &file, const QByteArray &data, const QByteArray &password,
                         const QDateTime &now, QDateTime *expires)
{
    // The memory BIO only feeds the parse, so it is freed straight after it.
    BIO *bio = BIO_new_mem_buf(data.constData(), int(data.size()));
    PKCS12 *p12 = d2i_PKCS12_bio(bio, nullptr);
    BIO_free(bio);
    if (!p12)
        return u"El archivo %1 no es un certificado de firma PKCS#12 (.p12 o .pfx)."_s.arg(file);
    QString problem;
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *chain = nullptr;
    // The MAC check runs first, so a wrong password is reported as such; a successful parse can
    // still lack the key or the certificate.
    if (PKCS12_verify_mac(p12, password.constData(), int(password.size())) != 1 ||
        PKCS12_parse(p12, password.constData(), &key, &cert, &chain) != 1) {
        problem = u"La clave del certificado de firma %1 no es correcta."_s.arg(file);
    } else if (!key || !cert) {
        problem = u"El certificado %1 no contiene la llave privada y su certificado."_s.arg(file);
    } else {
        const QDateTime from = timeOf(X509_get0_notBefore(cert));
        *expires = timeOf(X509_get0_notAfter(cert));
        if (!expires->isValid() || *expires < now)
            problem = u"El certificado de firma %1 venció el %2: renuévelo para emitir "
                      "comprobantes electrónicos."_s.arg(file, expires->toString(u"dd/MM/yyyy"_s));
        else if (from.isValid() && from > now)
            problem = u"El certificado de firma %1 no es válido hasta el %2."_s.arg(
                file, from.toString(u"dd/MM/yyyy"_s));
    }
    // All four are freed on every path after the parse; OpenSSL's free functions accept the nulls
    // left by a failed parse.
    EVP_PKEY_free(key);
    X509_free(cert);
    sk_X509_pop_free(chain, X509_free);
    PKCS12_free(p12);
    return problem;
}

} // namespace

DocumentSigner::~DocumentSigner() = default;

std::unique_ptr<DocumentSigner> DocumentSigner::open(const QString &file, const QString &password,
                                                     const QDateTime &now, QString *problem)
{
    // problem is written on every failure, so it must be non-null; on success checkCertificate
    // leaves it empty.
    if (file.isEmpty()) {
        *problem = u"No se ha configurado el certificado de firma de los comprobantes "
                   "electrónicos (ecf/certificate_file en SIS_BD.ini)."_s;
        return nullptr;
    }
    QFile in(file);
    // Existence is checked separately from opening, so a missing file and an unreadable one get
    // different messages.
    if (!QFileInfo::exists(file)) {
        *problem = u"No se encuentra el certificado de firma %1."_s.arg(file);
        return nullptr;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        *problem = u"No se pudo leer el certificado de firma %1: %2"_s.arg(file, in.errorString());
        return nullptr;
    }
    const QByteArray data = in.readAll();
    const QByteArray secret = password.toUtf8();
    std::unique_ptr<DocumentSigner> signer(new DocumentSigner);
    *problem = checkCertificate(file, data, secret, now, &signer->m_expires);
    if (!problem->isEmpty())
        return nullptr;
    if (!librariesReady()) {
        *problem = u"No se pudo preparar la biblioteca de firma digital."_s;
        return nullptr;
    }
    signer->m_key = std::make_unique<Key>();
    // xmlsec loads the same bytes with the same password and keeps the resulting key for signing.
    signer->m_key->key = xmlSecCryptoAppKeyLoadMemory(
        reinterpret_cast<const xmlSecByte *>(data.constData()),
        static_cast<xmlSecSize>(data.size()), xmlSecKeyDataFormatPkcs12, secret.constData(),
        nullptr, nullptr);
    if (!signer->m_key->key) {
        *problem = u"No se pudo cargar la llave del certificado de firma %1."_s.arg(file);
        return nullptr;
    }
    return signer;
}

std::optional<QString> DocumentSigner::sign(XmlTree &tree, QString *problem)
{
    xmlDocPtr doc = tree.doc();
    // Inclusive C14N with RSA-SHA256; the empty reference URI covers the whole document, and the
    // enveloped transform keeps the signature itself out of the digest.
    xmlNodePtr signature = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId,
                                                     xmlSecTransformRsaSha256Id, nullptr);
    // Attached before signing, because an enveloped signature is computed in place inside the
    // document.
    xmlAddChild(tree.root(), signature);
    xmlNodePtr reference =
        xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha256Id, nullptr,
                                        reinterpret_cast<const xmlChar *>(""), nullptr);
    xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId);
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
    // An empty X509Certificate node, which xmlsec fills from the key's certificate while signing.
    xmlSecTmplX509DataAddCertificate(xmlSecTmplKeyInfoAddX509Data(keyInfo));

    xmlSecDSigCtxPtr context = xmlSecDSigCtxCreate(nullptr);
    // A copy, because destroying the context also destroys its signKey; the signer's own key stays
    // usable for later calls.
    context->signKey = xmlSecKeyDuplicate(m_key->key);
    const bool signedOk = context->signKey && xmlSecDSigCtxSign(context, signature) >= 0;
    xmlSecDSigCtxDestroy(context);
    if (!signedOk) {
        *problem = u"No se pudo firmar el comprobante electrónico."_s;
        return std::nullopt;
    }
    xmlNodePtr value = xmlSecFindNode(signature, xmlSecNodeSignatureValue, xmlSecDSigNs);
    xmlChar *text = value ? xmlNodeGetContent(value) : nullptr;
    // SignatureValue is base64 that may be split over lines: simplified turns the breaks into
    // single spaces and remove drops them, leaving one unbroken run. A missing node yields an
    // empty string and therefore the too-short error.
    QString code = QString::fromUtf8(reinterpret_cast<const char *>(text)).simplified();
    xmlFree(text);
    code.remove(u' ');
    if (code.size() < 6) {
        *problem = u"La firma del comprobante electrónico quedó vacía."_s;
        return std::nullopt;
    }
    return code.left(6);
}

} // namespace quendra::ecf
