/*
 * Runs a loopback TCP listener on a port the kernel picks and serves HTTP-style replies on a
 * background thread, one connection at a time. The constructor opens a wake-up pipe and the
 * listening socket, then starts serve(). serve() waits in poll on the listener and the pipe, and
 * hands each accepted client to atende(). atende() reads up to the blank line that ends the
 * headers, records the target and headers under the mutex, and asks the installed script for a
 * Roteiro. It then writes the reply according to the Roteiro's Modo. The destructor writes one
 * byte to the pipe, and every wait in esperaLeitura and parando also watches the pipe's read end,
 * so a blocked wait returns and the thread can be joined.
 */
#include "ServidorRoteirizado.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// False once the client has gone.
bool enviaTudo(int fd, const QByteArray &dados)
{
    // send may write fewer bytes than asked, so the loop resumes from the count already sent.
    // MSG_NOSIGNAL makes a peer that has closed give an error here instead of raising SIGPIPE in
    // the test process.
    qsizetype enviado = 0;
    while (enviado < dados.size()) {
        const ssize_t n = ::send(fd, dados.constData() + enviado, static_cast<size_t>(dados.size() - enviado), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        enviado += n;
    }
    return true;
}

// Only these codes get their usual reason phrase; any other code gets a generic word after the
// number.
QByteArray textoStatus(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

ServidorRoteirizado::ServidorRoteirizado()
{
    // On any setup failure m_escuta stays -1, ativo() reports false and no thread is started.
    if (::pipe(m_acorda) != 0)
        return;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return;
    const int sim = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port; getsockname below reads back the one it chose into
    // m_porta.
    endereco.sin_port = 0;
    socklen_t tamanho = sizeof endereco;
    // If bind, listen or getsockname fails, the socket is closed and the server stays inactive.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0) {
        ::close(fd);
        return;
    }
    m_escuta = fd;
    m_porta = ntohs(endereco.sin_port);
    // The thread starts last, after m_escuta and m_porta hold their final values, because serve()
    // reads them.
    m_linha = std::thread([this] { serve(); });
}

ServidorRoteirizado::~ServidorRoteirizado()
{
    // The byte makes the pipe readable and nothing ever reads it. Every later poll in the thread
    // therefore returns at once as well, including waits inside a Mudo, Gotejado or Infinito
    // reply.
    if (m_acorda[1] >= 0) {
        const char c = 'x';
        [[maybe_unused]] const ssize_t n = ::write(m_acorda[1], &c, 1);
    }
    // Join before closing, so the thread never polls or accepts on a descriptor that is already
    // closed.
    if (m_linha.joinable())
        m_linha.join();
    for (int fd : {m_escuta, m_acorda[0], m_acorda[1]})
        if (fd >= 0)
            ::close(fd);
}

QByteArray ServidorRoteirizado::base() const
{
    // The base ends in a slash, so callers append paths without a leading one, e.g. base() +
    // "printer/x.asp".
    return "http://127.0.0.1:" + QByteArray::number(m_porta) + "/";
}

void ServidorRoteirizado::define(std::function<Roteiro(const QByteArray &)> roteiro)
{
    // serve() calls m_roteiro under the same mutex, so the script can be swapped while the server
    // runs.
    std::lock_guard trava(m_trava);
    m_roteiro = std::move(roteiro);
}

void ServidorRoteirizado::responde(const QByteArray &corpo, int status, Modo modo)
{
    // The lambda captures copies of the arguments and ignores the target, so every request gets
    // one Roteiro with default headers and intervals.
    define([=](const QByteArray &) { return Roteiro{corpo, status, modo}; });
}

QList<ServidorRoteirizado::Requisicao> ServidorRoteirizado::requisicoes() const
{
    std::lock_guard trava(m_trava);
    // Returns a copy taken under the lock, so the caller can iterate while requests keep arriving.
    return m_requisicoes;
}

QList<QByteArray> ServidorRoteirizado::alvos() const
{
    QList<QByteArray> saida;
    for (const Requisicao &r : requisicoes())
        saida << r.alvo;
    return saida;
}

void ServidorRoteirizado::limpa()
{
    std::lock_guard trava(m_trava);
    m_requisicoes.clear();
}

quint16 ServidorRoteirizado::portaFechada()
{
    // Bind to a free port and let it go: nothing listens there afterwards.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The address starts zeroed, so port 0 asks for any free loopback port. The port that
    // getsockname reports is returned after the socket closes.
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ::bind(fd, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&endereco), &tamanho);
    ::close(fd);
    return ntohs(endereco.sin_port);
}

bool ServidorRoteirizado::esperaLeitura(int fd) const
{
    // The pipe is checked before the socket, so a stopping server wins even when the client also
    // has data waiting.
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_acorda[0], POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, -1);
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (n < 0)
            continue;
        if (fds[1].revents)
            return false;
        if (fds[0].revents)
            return true;
    }
}

bool ServidorRoteirizado::parando(int ms) const
{
    pollfd fd{m_acorda[0], POLLIN, 0};
    // Returns true only when the pipe is readable within ms. A timeout gives 0, which means keep
    // going. ms 0 polls without waiting.
    return ::poll(&fd, 1, ms) > 0;
}

void ServidorRoteirizado::serve()
{
    // Clients are served one after another, so a Mudo or Infinito connection holds back later
    // accepts until it ends.
    while (esperaLeitura(m_escuta)) {
        const int cliente = ::accept(m_escuta, nullptr, nullptr);
        if (cliente < 0)
            continue;
        atende(cliente);
        ::close(cliente);
    }
}

void ServidorRoteirizado::atende(int cliente)
{
    QByteArray pedido;
    // Reads until the header terminator appears. Any bytes after it, such as a request body, are
    // ignored.
    while (!pedido.contains("\r\n\r\n")) {
        if (!esperaLeitura(cliente))
            return;
        char buffer[4096];
        const ssize_t n = ::recv(cliente, buffer, sizeof buffer, 0);
        // A recv of 0 means the client closed before the headers were complete; nothing is
        // recorded for it.
        if (n <= 0)
            return;
        pedido.append(buffer, n);
    }
    const qsizetype fimLinha = pedido.indexOf("\r\n");
    // The request line "GET /a?b=1 HTTP/1.1" splits into three parts, and value(1) is "/a?b=1". A
    // line without a space yields an empty target instead of an out-of-range access.
    const QList<QByteArray> linha = pedido.left(fimLinha).split(' ');
    // The headers run from after the first CR LF up to the blank line. For "GET /a
    // HTTP/1.1\r\nHost: x\r\n\r\n", fimLinha is 15, the start is 17 and the length is 24 - 15 - 2
    // = 7, giving "Host: x".
    Requisicao requisicao{linha.value(1), pedido.mid(fimLinha + 2, pedido.indexOf("\r\n\r\n") - fimLinha - 2)};

    // With no script defined, the reply is a default Roteiro: empty body, status 200,
    // Modo::Normal.
    Roteiro roteiro;
    {
        std::lock_guard trava(m_trava);
        // The request is recorded before any reply is written, so Queda and Mudo requests are
        // counted too.
        m_requisicoes << requisicao;
        if (m_roteiro)
            roteiro = m_roteiro(requisicao.alvo);
    }

    // inicio has no Content-Length; Infinito sends it as is, and the other HTTP modes append the
    // length.
    const QByteArray inicio = "HTTP/1.1 " + QByteArray::number(roteiro.status) + ' ' + textoStatus(roteiro.status)
        + "\r\nContent-Type: text/plain\r\nConnection: close\r\n" + roteiro.cabecalhos;
    const QByteArray cabecalho = inicio + "Content-Length: ";
    switch (roteiro.modo) {
    case Modo::Normal:
        enviaTudo(cliente, cabecalho + QByteArray::number(roteiro.corpo.size()) + "\r\n\r\n" + roteiro.corpo);
        break;
    case Modo::Truncado:
        // Announces 2n + 10 bytes but sends n. A 6-byte body announces 22, and the +10 keeps the
        // announced length larger even for an empty body. The shutdown below then ends the stream
        // early.
        enviaTudo(cliente, cabecalho + QByteArray::number(roteiro.corpo.size() * 2 + 10) + "\r\n\r\n" + roteiro.corpo);
        break;
    case Modo::Lixo:
        // Writes the body bytes with no status line or headers.
        enviaTudo(cliente, roteiro.corpo);
        break;
    case Modo::Mudo:
        // Hold the connection until the client hangs up or the server stops.
        while (esperaLeitura(cliente)) {
            char buffer[256];
            if (::recv(cliente, buffer, sizeof buffer, 0) <= 0)
                break;
        }
        break;
    case Modo::Queda:
        break;
    case Modo::Gotejado:
        // The headers go first; then each byte waits intervaloMs, and that wait also returns early
        // when the server stops.
        if (!enviaTudo(cliente, cabecalho + QByteArray::number(roteiro.corpo.size()) + "\r\n\r\n"))
            break;
        for (const char c : roteiro.corpo) {
            if (parando(roteiro.intervaloMs) || !enviaTudo(cliente, QByteArray(1, c)))
                break;
        }
        break;
    case Modo::Infinito: {
        // An empty body is replaced by 64 KiB of 'x', so the endless stream always has bytes to
        // send.
        const QByteArray pedaco = roteiro.corpo.isEmpty() ? QByteArray(64 * 1024, 'x') : roteiro.corpo;
        // With no Content-Length and "Connection: close", the end of the body is only marked by
        // closing, which never comes while the loop runs.
        if (!enviaTudo(cliente, inicio + "\r\n"))
            break;
        // The loop ends when the server stops or a send fails because the client went away.
        while (!parando(roteiro.pausaMs) && enviaTudo(cliente, pedaco)) {
        }
        break;
    }
    }
    ::shutdown(cliente, SHUT_WR);
}
