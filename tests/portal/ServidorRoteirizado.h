#pragma once
// A loopback HTTP server in its own thread that answers each request from a script: a body with
// a status and extra headers, a body cut short, trickled or without end, bytes that are not HTTP,
// a dropped connection, or no answer at all. Records every request.
#include <QByteArray>
#include <QList>
#include <functional>
#include <mutex>
#include <thread>

class ServidorRoteirizado {
public:
    enum class Modo {
        Normal,     // status line, Content-Length, body
        Truncado,   // announces twice the body's length, sends the body and closes
        Lixo,       // sends the body as it is, no HTTP at all, and closes
        Mudo,       // accepts and never answers, until the client gives up
        Queda,      // reads the request and closes without a byte
        Gotejado,   // status line and Content-Length at once, then the body one byte per `intervaloMs`
        Infinito,   // no Content-Length, the body over and over until the client hangs up
    };
    struct Roteiro {
        QByteArray corpo;
        int status = 200;
        Modo modo = Modo::Normal;
        QByteArray cabecalhos{}; // extra header lines, each ending in CR LF ("Location: ...\r\n")
        int intervaloMs = 1000;  // between the bytes of a trickled body
        int pausaMs = 0;         // between the pieces of an endless body; none sends as fast as it can
    };
    struct Requisicao {
        QByteArray alvo;        // the request target: path and query as sent
        QByteArray cabecalhos;  // the header lines as sent
    };

    ServidorRoteirizado();
    ~ServidorRoteirizado();
    ServidorRoteirizado(const ServidorRoteirizado &) = delete;
    ServidorRoteirizado &operator=(const ServidorRoteirizado &) = delete;

    bool ativo() const { return m_escuta >= 0; }
    quint16 porta() const { return m_porta; }
    QByteArray base() const;   // "http://127.0.0.1:<port>/"

    // The answer to each request, from its target.
    void define(std::function<Roteiro(const QByteArray &alvo)> roteiro);
    // Every request gets this body with status 200.
    void responde(const QByteArray &corpo, int status = 200, Modo modo = Modo::Normal);

    QList<Requisicao> requisicoes() const;
    QList<QByteArray> alvos() const;
    void limpa();

    // A loopback port nothing listens on.
    static quint16 portaFechada();

private:
    void serve();
    void atende(int cliente);
    bool esperaLeitura(int fd) const;   // false when the server is stopping
    bool parando(int ms) const;         // waits up to ms; true when the server is stopping

    int m_escuta = -1;
    int m_acorda[2] = {-1, -1};
    quint16 m_porta = 0;
    mutable std::mutex m_trava;
    std::function<Roteiro(const QByteArray &)> m_roteiro;
    QList<Requisicao> m_requisicoes;
    std::thread m_linha;
};
