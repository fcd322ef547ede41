#pragma once
// One HTTP GET. Never throws; an unreachable or hung portal gives an empty body, and
// ultimaFalha() tells why the last request did not come back whole.
#include "Tls.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace plataforma {

struct TemposHttp {
    int conexaoMs = 15000;   // connect
    int paradoMs = 60000;    // a stalled reply
    int totalMs = 120000;    // a whole portal call, however slowly it trickles in
    int arquivoMs = 1800000; // a whole file download
};

// Why the last request failed. A body still comes back with a `Status` failure (an error page),
// so callers that read bodies as before keep working; callers that must tell an outage from an
// answer look here first.
struct FalhaHttp {
    enum class Tipo {
        Nenhuma,
        Inalcancavel,   // name lookup, refused or unreachable connection
        Tempo,          // connect time-out, stalled reply or the overall deadline
        Interrompida,   // the connection dropped, or fewer bytes than announced
        Status,         // the server answered with a status other than 2xx
        Invalida,       // what came back is not HTTP at all
        Seguranca,      // a certificate or TLS handshake that did not pass
        Recusada,       // refused by the client itself (redirect, size, local file)
    };
    Tipo tipo = Tipo::Nenhuma;
    long status = 0;     // the HTTP status, when one arrived
    qint64 recebidos = 0;    // body bytes that arrived
    qint64 anunciados = -1;  // the length the server announced; -1 when it announced none
    MotivoTls motivoTls = MotivoTls::Nenhum;   // why a Seguranca failure did not pass
    QString host;        // the server asked, for messages
    QString detalhe;     // the library's own words, for the log and the details
    bool falhou() const { return tipo != Tipo::Nenhuma; }
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // `url` is the request address as Windows-1252 bytes, sent as the program built it; bytes a URL
    // cannot carry (space, non-ASCII, control) are escaped as %XX by the adapter.
    virtual QByteArray get(const QByteArray &url) = 0;

    // Takes a downloaded body piece by piece; answers false to stop the transfer (a local write
    // that failed).
    using Recebedor = std::function<bool(QByteArrayView pedaco)>;
    // A GET whose body goes to `recebe` as it arrives, never held whole; only the body of a 2xx
    // reply reaches it. True when the whole body arrived: the transfer completed with a 2xx status
    // and as many bytes as the server announced. Otherwise ultimaFalha() says why.
    // This default, for clients whose bodies are small, fetches the body whole with get().
    virtual bool baixa(const QByteArray &url, const Recebedor &recebe)
    {
        const QByteArray corpo = get(url);
        if (m_falha.falhou())
            return false;
        if (!corpo.isEmpty() && !recebe(corpo)) {
            m_falha = FalhaHttp{};
            m_falha.tipo = FalhaHttp::Tipo::Recusada;
            m_falha.detalhe = QStringLiteral("gravação local interrompida");
            return false;
        }
        return true;
    }

    // The failure of the last get(); Tipo::Nenhuma after one that completed with a 2xx status.
    FalhaHttp ultimaFalha() const { return m_falha; }

    // Called again and again while a request waits on the network, so the caller can keep its
    // window painting; nothing when empty.
    void defineVez(std::function<void()> vez) { m_vez = std::move(vez); }

protected:
    void defineFalha(FalhaHttp falha) { m_falha = std::move(falha); }
    bool temVez() const { return static_cast<bool>(m_vez); }
    void cedeVez() const
    {
        if (m_vez)
            m_vez();
    }

private:
    std::function<void()> m_vez;
    FalhaHttp m_falha;
};

} // namespace plataforma
