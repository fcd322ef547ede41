#pragma once
// The program's HTTP and FTP clients live in a module of their own (libvorlin-rede), loaded on a
// second thread while the window is built: libcurl and the two dozen libraries it brings cost
// more to load and set up than a bare window does. The clients handed out here stand in for the
// module's and wait for it only when their first request is made.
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
    // Starts loading `caminho` at once; its clients get the transport security `tls`. A non-empty
    // `antecipada` is a GET sent as soon as the clients exist: the first request of the run, when
    // it asks for that same address, takes its answer instead of waiting for one of its own.
    ModuloRede(const QString &caminho, const OpcoesTls &tls, const QByteArray &antecipada = {});
    ~ModuloRede();

    ModuloRede(const ModuloRede &) = delete;
    ModuloRede &operator=(const ModuloRede &) = delete;

    HttpClient &http();
    FtpClient &ftp();

    // The module beside the executable (a build tree), else the installed one.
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
