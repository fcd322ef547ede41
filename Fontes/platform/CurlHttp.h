#pragma once
// The HTTP client on libcurl: one GET per call, a fresh connection each time, no proxy, no cache.
#include "HttpClient.h"
#include "Tls.h"

#include <memory>

namespace plataforma {

struct Transferencia;
class ConfiancaTls;

class CurlHttp final : public HttpClient {
public:
    // Each instance holds one reference to libcurl's global state (counted by libcurl itself),
    // so nothing has to be set up before main() and tests can create as many as they like.
    explicit CurlHttp(TemposHttp tempos = {});
    ~CurlHttp() override;

    CurlHttp(const CurlHttp &) = delete;
    CurlHttp &operator=(const CurlHttp &) = delete;

    // Redirects followed at most, and only to http or https.
    static constexpr int kMaxRedirecionamentos = 5;
    // A portal reply is a page of text: one larger than this is refused, not held.
    static constexpr qint64 kLimiteResposta = 64 * 1024 * 1024;

    // The whole body, whatever the HTTP status; empty when the server cannot be reached.
    QByteArray get(const QByteArray &url) override;
    // Within TemposHttp::arquivoMs overall.
    bool baixa(const QByteArray &url, const Recebedor &recebe) override;

    const TemposHttp &tempos() const { return m_tempos; }
    void defineTempos(TemposHttp tempos) { m_tempos = tempos; }
    void defineLimiteResposta(qint64 bytes) { m_limiteResposta = bytes; }

    // The authorities https:// addresses are checked against.
    void defineTls(const OpcoesTls &opcoes);

    // Escapes space, control and non-ASCII bytes and "#" as %XX; every other byte goes as it is.
    static QByteArray escapaUrl(const QByteArray &url);

private:
    // One GET with its body handed to the transfer's receiver, within `prazoMs` overall.
    FalhaHttp executa(const QByteArray &url, Transferencia &t, int prazoMs);

    TemposHttp m_tempos;
    qint64 m_limiteResposta = kLimiteResposta;
    std::unique_ptr<ConfiancaTls> m_confianca;
    bool m_iniciado = false;
};

} // namespace plataforma
