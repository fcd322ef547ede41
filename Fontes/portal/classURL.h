#pragma once
// The one HTTP primitive of the portal client and the query-value encoders.
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QString>

class classURL {
public:
    explicit classURL(plataforma::HttpClient &http) : m_http(http) {}

    // The whole reply body, one character per Windows-1252 byte; empty when the portal cannot be
    // reached. The HTTP status is not looked at: an error page comes back like any other body.
    QString AbreURL(const QString &url) const;
    // The same request, keeping the body's bytes exactly (file bodies, cache files).
    QByteArray AbreURLBytes(const QString &url) const;
    // A file body streamed to `recebe` as it arrives; true only when it arrived whole with a 2xx
    // status (UltimaFalha() says why not).
    bool BaixaURL(const QString &url, const plataforma::HttpClient::Recebedor &recebe) const;

    // Why the last request did not come back whole (none after a 2xx reply read to its end).
    plataforma::FalhaHttp UltimaFalha() const { return m_http.ultimaFalha(); }
    // That failure in the program's own words, one line: the portal could not be reached, did not
    // answer in time, broke off, answered with an HTTP status, or failed its security check.
    // Empty when the last request did not fail.
    static QString DescreveFalha(const plataforma::FalhaHttp &falha);

    // The description/observation encoder: a fixed set of characters (which includes "&", "=",
    // "?" and "/") passes as it is, a blank becomes "+", anything else %XX of its Windows-1252 code.
    static QString CodificaURL(const QString &texto);
    // A value sent as typed, with what a web server's query decoder would change or cut at
    // escaped: "+" (a blank there), "&" (the next key) and "%" (an escape) become %2B, %26 and %25,
    // so the value arrives as it was sent. The transport escapes blanks, "#", controls and
    // non-ASCII bytes itself.
    static QString EscapaValor(const QString &texto);
    // CodificaURL's text, made safe the same way: the "&" it lets through becomes %26.
    static QString CodificaURLConsulta(const QString &texto);
    // Every byte but letters, digits and "-._~" as %XX of its Windows-1252 code, so "&", "#", "+"
    // and "%" arrive as typed. Used for the login values.
    static QString CodificaValor(const QString &texto);

private:
    plataforma::HttpClient &m_http;
};

namespace portal {

// The portal's base addresses, from the settings store ("Config"), defaulting to the local portal.
inline constexpr char16_t kURLBasePadrao[] = u"http://127.0.0.1:8765/";
inline constexpr char16_t kURLBaseSitePadrao[] = u"http://127.0.0.1:8765/site/";
QString URLBase(const plataforma::SettingsStore &config);
QString URLBaseSite(const plataforma::SettingsStore &config);

} // namespace portal
