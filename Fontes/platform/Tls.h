#pragma once
// Transport security shared by the HTTP and FTP clients: which authorities are trusted besides the
// system's, whether FTP goes over TLS, and why a secure connection was refused.
#include <QString>

namespace plataforma {

// FTP over TLS (explicit, AUTH TLS): control and data connections both protected.
enum class FtpTls {
    Nunca,             // plain FTP, as always
    QuandoOferecido,   // TLS when the server accepts AUTH TLS, plain FTP when it refuses it
    Exigido,           // no TLS, no login
};

struct OpcoesTls {
    QString arquivoCA;   // PEM authorities trusted besides the system's; empty: the system's only
    FtpTls ftp = FtpTls::Nunca;
};

// Why a secure connection did not pass. Certificates are always checked: there is no way around one.
enum class MotivoTls {
    Nenhum,
    Expirado,              // out of its validity period
    EmissorDesconhecido,   // not signed by an authority we trust
    NomeDiferente,         // made out for another host name
    ArquivoCA,             // the extra authorities' file could not be read
    SemTls,                // the server does not offer TLS where it is required
    Outro,                 // the handshake failed otherwise
};

// The reason in the program's words, to end a sentence ("o certificado do servidor expirou");
// `detalhe` (the library's words) stands in for Outro and Nenhum.
QString textoMotivoTls(MotivoTls motivo, const QString &detalhe = QString());

} // namespace plataforma
