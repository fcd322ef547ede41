#include "PedidoAntecipado.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plataforma {

namespace {

// A length, then the body and every field of the failure.
QByteArray empacota(const QByteArray &corpo, const FalhaHttp &falha)
{
    QByteArray dados;
    {
        QDataStream s(&dados, QIODevice::WriteOnly);
        s << corpo << static_cast<qint32>(falha.tipo) << static_cast<qint64>(falha.status) << falha.recebidos
          << falha.anunciados << static_cast<qint32>(falha.motivoTls) << falha.host << falha.detalhe;
    }
    QByteArray mensagem;
    QDataStream(&mensagem, QIODevice::WriteOnly) << static_cast<quint32>(dados.size());
    return mensagem + dados;
}

// The whole message's size once its length has arrived; -1 before.
qint64 tamanhoDaMensagem(const QByteArray &recebido)
{
    if (recebido.size() < 4)
        return -1;
    quint32 tamanho = 0;
    QDataStream(recebido.left(4)) >> tamanho;
    return 4 + static_cast<qint64>(tamanho);
}

// True only for a whole message.
bool desempacota(const QByteArray &mensagem, QByteArray &corpo, FalhaHttp &falha)
{
    if (mensagem.size() != tamanhoDaMensagem(mensagem))
        return false;
    QDataStream s(mensagem);
    s.skipRawData(4);
    qint32 tipo = 0;
    qint64 status = 0;
    qint32 motivo = 0;
    FalhaHttp f;
    s >> corpo >> tipo >> status >> f.recebidos >> f.anunciados >> motivo >> f.host >> f.detalhe;
    if (s.status() != QDataStream::Ok || tipo < 0 || tipo > static_cast<qint32>(FalhaHttp::Tipo::Recusada)
        || motivo < 0 || motivo > static_cast<qint32>(MotivoTls::Outro))
        return false;
    f.tipo = static_cast<FalhaHttp::Tipo>(tipo);
    f.status = static_cast<long>(status);
    f.motivoTls = static_cast<MotivoTls>(motivo);
    falha = f;
    return true;
}

bool escreveTudo(int fd, const QByteArray &bytes)
{
    qint64 feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        feito += n;
    }
    return true;
}

[[noreturn]] void trabalhoDoFilho(int escrita, pid_t pai, const QByteArray &url, const PedidoAntecipado::CriaCliente &cria)
{
    // ends with the program, whichever way the program ends
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != pai)
        ::_exit(1);
    std::unique_ptr<HttpClient> cliente = cria();
    if (!cliente)
        ::_exit(1);
    const QByteArray corpo = cliente->get(url);
    const bool ok = escreveTudo(escrita, empacota(corpo, cliente->ultimaFalha()));
    // nothing of this copy of the program is to be torn down or flushed
    ::_exit(ok ? 0 : 1);
}

} // namespace

PedidoAntecipado::PedidoAntecipado(const QByteArray &url, const CriaCliente &cria) : m_url(url)
{
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0)
        return;
    const pid_t pai = ::getpid();
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(tubo[0]);
        trabalhoDoFilho(tubo[1], pai, url, cria);
    }
    ::close(tubo[1]);
    if (filho < 0) {
        ::close(tubo[0]);
        return;
    }
    m_filho = filho;
    m_leitura = tubo[0];
}

PedidoAntecipado::~PedidoAntecipado()
{
    encerraFilho();
}

void PedidoAntecipado::encerraFilho()
{
    if (m_leitura >= 0) {
        ::close(m_leitura);
        m_leitura = -1;
    }
    if (m_filho > 0) {
        ::kill(m_filho, SIGKILL);
        while (::waitpid(m_filho, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_filho = -1;
    }
}

bool PedidoAntecipado::resposta(QByteArray &corpo, FalhaHttp &falha, const std::function<void()> &vez)
{
    if (m_leitura < 0)
        return false;
    // The child's client has deadlines of its own; this one only guards against a child that
    // hangs outside of them.
    const qint64 prazoMs = TemposHttp{}.totalMs + 10000;
    QElapsedTimer relogio;
    relogio.start();
    QByteArray recebido;
    bool inteira = false;
    while (!inteira && relogio.elapsed() < prazoMs) {
        pollfd p{m_leitura, POLLIN, 0};
        const int pronto = ::poll(&p, 1, vez ? 8 : 200);
        if (pronto < 0 && errno != EINTR)
            break;
        if (pronto <= 0) {
            if (vez)
                vez();
            continue;
        }
        char bloco[16384];
        const ssize_t n = ::read(m_leitura, bloco, sizeof bloco);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;   // the child ended before its whole answer
        recebido.append(bloco, n);
        const qint64 tamanho = tamanhoDaMensagem(recebido);
        inteira = tamanho >= 0 && recebido.size() >= tamanho;
    }
    ::close(m_leitura);
    m_leitura = -1;
    if (!inteira) {
        encerraFilho();
        return false;
    }
    // The child ends by itself once its answer is sent; its end is collected later, not waited for.
    if (::waitpid(m_filho, nullptr, WNOHANG) == m_filho)
        m_filho = -1;
    return desempacota(recebido, corpo, falha);
}

} // namespace plataforma
