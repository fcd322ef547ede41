#pragma once
// The program's HTTP and FTP clients live in a module of their own (libvorlin-rede): libcurl and
// the two dozen libraries it brings cost more memory and time to load and set up than a bare
// window does, so the module loads, on a second thread, only when the first request needs it. The
// clients handed out here stand in for the module's and wait for it meanwhile.
#include "FtpClient.h"
#include "HttpClient.h"
#include "Tls.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace plataforma {

// What the module's entry point builds.
struct ClientesRede {
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<FtpClient> ftp;
};

// The module's one exported function, `vorlin_rede_cria`.
using CriaRede = void (*)(ClientesRede &clientes, const OpcoesTls &tls);

class ModuloRede {
public:
    // The module is `caminho`; its clients get the transport security `tls`. A non-empty
    // `antecipada` is a GET sent at once from a child process (PedidoAntecipado), so made before
    // Qt starts any thread: the first request of the run, when it asks for that same address,
    // takes its answer, and this process has not loaded the module for it.
    ModuloRede(const QString &caminho, const OpcoesTls &tls, const QByteArray &antecipada = {});
    ~ModuloRede();

    ModuloRede(const ModuloRede &) = delete;
    ModuloRede &operator=(const ModuloRede &) = delete;

    HttpClient &http();
    FtpClient &ftp();

    // The module beside the executable (a build tree), else the installed one. Needs no
    // QCoreApplication.
    static QString caminhoPadrao();

    struct Carga;

private:
    class Http;
    class Ftp;

    // the destructor waits for the loading thread, which works on this
    std::unique_ptr<Carga> m_carga;
    std::unique_ptr<Http> m_http;
    std::unique_ptr<Ftp> m_ftp;
};

} // namespace plataforma
