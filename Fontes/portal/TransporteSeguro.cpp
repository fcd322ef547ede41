/*
 * Maps the "Config" section's CAFile and FtpTLS settings into TLS options, trimming both values
 * first.
 */
#include "portal/TransporteSeguro.h"

namespace portal {

plataforma::FtpTls ModoFtpTls(const QString &valor)
{
    const QString v = valor.trimmed();
    if (v.isEmpty() || v == QLatin1String("0"))
        return plataforma::FtpTls::Nunca;
    if (v == QLatin1String("1"))
        return plataforma::FtpTls::QuandoOferecido;
    // After trimming, " 1 " still means when offered, while "2", "01" or "sim" all require TLS.
    return plataforma::FtpTls::Exigido;
}

plataforma::OpcoesTls SegurancaConfigurada(const plataforma::SettingsStore &config)
{
    plataforma::OpcoesTls opcoes;
    opcoes.arquivoCA = config.le(QStringLiteral("Config"), QStringLiteral("CAFile")).trimmed();
    opcoes.ftp = ModoFtpTls(config.le(QStringLiteral("Config"), QStringLiteral("FtpTLS")));
    return opcoes;
}

} // namespace portal
