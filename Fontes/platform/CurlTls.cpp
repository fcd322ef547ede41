#include "CurlTls.h"

#include <QFile>

#include <cstring>

namespace plataforma {

namespace {

QByteArray conteudo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.readAll();
}

// X509 verification results (OpenSSL's numbering, which libcurl passes on).
constexpr long kNaoValidoAinda = 9;
constexpr long kExpirado = 10;
constexpr long kEmissoresDesconhecidos[] = {
    2,    // unable to get issuer certificate
    18,   // self-signed leaf
    19,   // self-signed authority in the chain
    20,   // unable to get local issuer certificate
    21,   // unable to verify the first certificate
    24,   // invalid authority
    27,   // certificate not trusted
};

} // namespace

void ConfiancaTls::aplica(CURL *easy)
{
    if (m_opcoes.arquivoCA.isEmpty())
        return;
    if (!m_lido) {
        m_lido = true;
        const QByteArray extra = conteudo(m_opcoes.arquivoCA);
        if (!extra.isEmpty()) {
            // a blob replaces libcurl's own bundle: the system's goes in first
            char *sistema = nullptr;
            if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &sistema) == CURLE_OK && sistema)
                m_autoridades = conteudo(QString::fromLocal8Bit(sistema));
            if (!m_autoridades.isEmpty() && !m_autoridades.endsWith('\n'))
                m_autoridades += '\n';
            m_autoridades += extra;
        }
    }
    if (m_autoridades.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, QFile::encodeName(m_opcoes.arquivoCA).constData());
        return;
    }
    curl_blob blob{};
    blob.data = m_autoridades.data();
    blob.len = static_cast<size_t>(m_autoridades.size());
    blob.flags = CURL_BLOB_COPY;
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
}

bool eFalhaTls(CURLcode codigo)
{
    switch (codigo) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
        return true;
    default:
        return false;
    }
}

MotivoTls motivoTls(CURL *easy, CURLcode codigo, const char *erro)
{
    if (!eFalhaTls(codigo))
        return MotivoTls::Nenhum;
    if (codigo == CURLE_USE_SSL_FAILED)
        return MotivoTls::SemTls;
    if (codigo == CURLE_SSL_CACERT_BADFILE)
        return MotivoTls::ArquivoCA;
    long verificacao = 0;
    curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verificacao);
    if (verificacao == kExpirado || verificacao == kNaoValidoAinda)
        return MotivoTls::Expirado;
    for (const long v : kEmissoresDesconhecidos)
        if (verificacao == v)
            return MotivoTls::EmissorDesconhecido;
    // libcurl checks the name itself, after the chain passed
    if (codigo == CURLE_PEER_FAILED_VERIFICATION && erro && std::strstr(erro, "target host name"))
        return MotivoTls::NomeDiferente;
    return MotivoTls::Outro;
}

} // namespace plataforma
