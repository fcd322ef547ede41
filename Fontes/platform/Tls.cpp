/*
 * Turns a MotivoTls into Portuguese wording that ends a sentence, falling back on the library's
 * own text for reasons without a fixed wording.
 */
#include "Tls.h"

namespace plataforma {

QString textoMotivoTls(MotivoTls motivo, const QString &detalhe)
{
    switch (motivo) {
    case MotivoTls::Expirado:
        return QStringLiteral("o certificado do servidor está fora do prazo de validade (expirado)");
    case MotivoTls::EmissorDesconhecido:
        return QStringLiteral("o certificado do servidor não foi emitido por uma autoridade confiável");
    case MotivoTls::NomeDiferente:
        return QStringLiteral("o certificado do servidor foi emitido para outro nome");
    case MotivoTls::ArquivoCA:
        return QStringLiteral("o arquivo de autoridades certificadoras (CAFile) não pôde ser lido");
    case MotivoTls::SemTls:
        return QStringLiteral("o servidor não oferece conexão segura (TLS)");
    case MotivoTls::Nenhum:
    case MotivoTls::Outro:
        break;
    }
    // Nenhum and Outro both land here; with an empty `detalhe` they get a generic wording, so the
    // result is never empty.
    return detalhe.isEmpty() ? QStringLiteral("a negociação TLS não foi concluída") : detalhe;
}

} // namespace plataforma
