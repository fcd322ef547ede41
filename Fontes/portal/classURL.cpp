/*
 * Wraps the HTTP client for the portal: each address is converted with paraAnsi before the call,
 * and any exception becomes an empty body or false. DescreveFalha turns a recorded failure into
 * one line of text. The encoders differ in what they let through: CodificaURL keeps a fixed set
 * including "&", CodificaURLConsulta then escapes that "&", EscapaValor escapes only "+", "&" and
 * "%", and CodificaValor keeps only unreserved ASCII.
 */
#include "portal/classURL.h"

#include "platform/Ansi.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Two uppercase hex digits of the low byte: 0x26 gives "%26" and 0xE9 gives "%E9".
void acrescentaCodigo(QString &saida, int codigo)
{
    saida.append(QLatin1Char('%'));
    saida.append(QLatin1Char(kHex[(codigo >> 4) & 0x0F]));
    saida.append(QLatin1Char(kHex[codigo & 0x0F]));
}

} // namespace

QByteArray classURL::AbreURLBytes(const QString &url) const
{
    try {
        return m_http.get(plataforma::paraAnsi(url));
    } catch (...) {
        return {};
    }
}

bool classURL::BaixaURL(const QString &url, const plataforma::HttpClient::Recebedor &recebe) const
{
    try {
        return m_http.baixa(plataforma::paraAnsi(url), recebe);
    } catch (...) {
        return false;
    }
}

QString classURL::DescreveFalha(const plataforma::FalhaHttp &falha)
{
    using Tipo = plataforma::FalhaHttp::Tipo;
    // When the host is known, it is inserted with a leading blank, so host h gives " (h)"; with no
    // host the sentence reads unbroken.
    const QString host = falha.host.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(falha.host);
    switch (falha.tipo) {
    case Tipo::Nenhuma:
        return {};
    case Tipo::Inalcancavel:
        return QStringLiteral("Não foi possível conectar ao portal%1.").arg(host);
    case Tipo::Tempo:
        return QStringLiteral("O portal%1 não respondeu a tempo.").arg(host);
    case Tipo::Interrompida:
        // Byte counts are quoted only when a length was announced and not met, e.g. 400 of 1000; a
        // negative announced length or a complete count gives the short form.
        if (falha.anunciados >= 0 && falha.recebidos != falha.anunciados)
            return QStringLiteral("A conexão com o portal%1 foi interrompida: chegaram %2 de %3 bytes.")
                .arg(host)
                .arg(falha.recebidos)
                .arg(falha.anunciados);
        return QStringLiteral("A conexão com o portal%1 foi interrompida.").arg(host);
    case Tipo::Status:
        return QStringLiteral("O portal%1 respondeu com o erro HTTP %2.").arg(host).arg(falha.status);
    case Tipo::Invalida:
        return QStringLiteral("O portal%1 enviou uma resposta inválida.").arg(host);
    case Tipo::Seguranca:
        // the reason in our words; the library's only when we have none
        return QStringLiteral("Não foi possível estabelecer conexão segura com o portal%1: %2.")
            .arg(host, plataforma::textoMotivoTls(falha.motivoTls, falha.detalhe));
    case Tipo::Recusada:
        return QStringLiteral("A resposta do portal%1 foi recusada: %2.").arg(host, falha.detalhe);
    }
    return {};
}

QString classURL::AbreURL(const QString &url) const
{
    return plataforma::deAnsi(AbreURLBytes(url));
}

QString classURL::CodificaURL(const QString &texto)
{
    static const QString kPassam = QStringLiteral(
        "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz:/.?=_-$(){}~&");
    QString saida;
    saida.reserve(texto.size() * 3);
    const QByteArray bytes = plataforma::paraAnsi(texto);
    // Each character is paired with the byte at the same index of its Windows-1252 form.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (kPassam.contains(c)) {
            saida.append(c);
            continue;
        }
        const int codigo = static_cast<unsigned char>(bytes.at(i));
        // A blank becomes "+", other bytes %XX with two digits: tab gives "%09" and "é" gives
        // "%E9".
        if (codigo == 0x20)
            saida.append(QLatin1Char('+'));
        else if (codigo < 0x10)
            saida.append(QStringLiteral("%0")).append(QLatin1Char(kHex[codigo]));
        else
            acrescentaCodigo(saida, codigo);
    }
    return saida;
}

QString classURL::EscapaValor(const QString &texto)
{
    QString saida;
    saida.reserve(texto.size());
    for (const QChar c : texto) {
        // "a+b&c%" becomes "a%2Bb%26c%25"; every other character passes unchanged.
        if (c == u'+' || c == u'&' || c == u'%')
            acrescentaCodigo(saida, c.unicode());
        else
            saida.append(c);
    }
    return saida;
}

QString classURL::CodificaURLConsulta(const QString &texto)
{
    // Only "&" needs replacing, since CodificaURL's own escapes never contain it.
    return CodificaURL(texto).replace(QLatin1Char('&'), QStringLiteral("%26"));
}

QString classURL::CodificaValor(const QString &texto)
{
    QString saida;
    saida.reserve(texto.size() * 3);
    // Unlike CodificaURL, a blank becomes "%20" and "&" becomes "%26".
    for (const char b : plataforma::paraAnsi(texto)) {
        const auto u = static_cast<unsigned char>(b);
        const bool passa = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
            || u == '-' || u == '.' || u == '_' || u == '~';
        if (passa)
            saida.append(QLatin1Char(b));
        else
            acrescentaCodigo(saida, u);
    }
    return saida;
}

namespace portal {

QString URLBase(const plataforma::SettingsStore &config)
{
    // The stored value wins when present; otherwise the built-in local address is used.
    return config.le(QStringLiteral("Config"), QStringLiteral("URLBase"), QString::fromUtf16(kURLBasePadrao));
}

QString URLBaseSite(const plataforma::SettingsStore &config)
{
    return config.le(QStringLiteral("Config"), QStringLiteral("URLBaseSite"), QString::fromUtf16(kURLBaseSitePadrao));
}

} // namespace portal
