// The network module (libvorlin-rede): the HTTP and FTP clients on libcurl, built for ModuloRede.
#include "CurlFtp.h"
#include "CurlHttp.h"
#include "ModuloRede.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void vorlin_rede_cria(plataforma::ClientesRede &clientes, const plataforma::OpcoesTls &tls)
{
    auto http = std::make_unique<plataforma::CurlHttp>();
    auto ftp = std::make_unique<plataforma::CurlFtp>();
    http->defineTls(tls);
    ftp->defineTls(tls);
    clientes.http = std::move(http);
    clientes.ftp = std::move(ftp);
}
