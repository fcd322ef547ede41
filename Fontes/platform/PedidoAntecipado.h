#pragma once
// One GET sent from a child process forked at start-up, before Qt starts any thread. The child
// loads the network module and libcurl's two dozen libraries in an address space of its own, on
// the other processor, while this process builds its window: loaded here, they would cost this
// process their memory for the whole run, and their mappings would hold up the window's own page
// faults. The answer comes back through a pipe; the child ends once it has sent it.
#include "HttpClient.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <sys/types.h>

namespace plataforma {

class PedidoAntecipado {
public:
    // Makes the client in the child; null when it cannot (the child then ends without answering).
    using CriaCliente = std::function<std::unique_ptr<HttpClient>()>;

    // Forks at once. Without a child (fork refused) there is simply no answer to wait for.
    PedidoAntecipado(const QByteArray &url, const CriaCliente &cria);
    // A child still at work is stopped.
    ~PedidoAntecipado();

    PedidoAntecipado(const PedidoAntecipado &) = delete;
    PedidoAntecipado &operator=(const PedidoAntecipado &) = delete;

    const QByteArray &url() const { return m_url; }

    // The child's answer: its body and its failure, exactly as its client gave them. Gives `vez`
    // its turns while waiting, when there is one. False when no whole answer came: the child
    // could not load the module, died, or outlived every deadline of an HTTP request.
    bool resposta(QByteArray &corpo, FalhaHttp &falha, const std::function<void()> &vez);

private:
    void encerraFilho();

    QByteArray m_url;
    pid_t m_filho = -1;
    int m_leitura = -1;
};

} // namespace plataforma
