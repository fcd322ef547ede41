// A network module for the tests of ModuloRede: clients that answer with what they were asked,
// how many requests their client has served, in which process (the test's, whose pid is in
// VORLIN_TESTE_PID, or a child), and with which authorities file. In a child, an address with
// "morre" ends the process before any answer.
#include "platform/ModuloRede.h"

#include <unistd.h>

namespace {

class HttpFalso final : public plataforma::HttpClient {
public:
    explicit HttpFalso(const plataforma::OpcoesTls &tls) : m_tls(tls) {}

    QByteArray get(const QByteArray &url) override
    {
        cedeVez();
        const bool esteProcesso = qgetenv("VORLIN_TESTE_PID") == QByteArray::number(::getpid());
        if (!esteProcesso && url.contains("morre"))
            ::_exit(3);
        plataforma::FalhaHttp falha;
        if (url.contains("erro")) {
            falha.tipo = plataforma::FalhaHttp::Tipo::Status;
            falha.status = 500;
            falha.motivoTls = plataforma::MotivoTls::Expirado;
            falha.host = QStringLiteral("h");
            falha.detalhe = QStringLiteral("servidor disse ção");
            falha.recebidos = 7;
            falha.anunciados = 9;
        }
        defineFalha(falha);
        return QByteArray::number(++m_pedidos) + (esteProcesso ? " este " : " filho ") + m_tls.arquivoCA.toUtf8()
            + ' ' + url;
    }

private:
    plataforma::OpcoesTls m_tls;
    int m_pedidos = 0;
};

class FtpFalso final : public plataforma::FtpClient {
public:
    explicit FtpFalso(const plataforma::OpcoesTls &tls) : m_tls(tls) {}

    bool abreSessao(plataforma::AcessoFtp) override { return passo(); }
    bool conecta(const QString &host, quint16, const QString &, const QString &) override
    {
        if (host == QLatin1String("recusa")) {
            m_falha = {67, QStringLiteral("530 Login incorrect.")};
            return false;
        }
        defineCifrada(m_tls.ftp != plataforma::FtpTls::Nunca);
        return passo();
    }
    bool mudaDiretorio(const QString &) override { return passo(); }
    bool leDiretorio(QString *diretorio) override
    {
        *diretorio = QStringLiteral("/");
        return passo();
    }
    bool abreEnvio(const QString &) override { return passo(); }
    bool escreve(QByteArrayView) override { return passo(); }
    bool concluiEnvio() override { return passo(); }
    void fechaArquivo() override {}
    bool baixa(const QString &, const QString &) override { return passo(); }
    bool apaga(const QString &) override { return passo(); }
    void fecha() override { defineCifrada(false); }
    plataforma::FalhaFtp ultimaFalha() const override { return m_falha; }

private:
    bool passo()
    {
        cedeVez();
        return true;
    }

    plataforma::OpcoesTls m_tls;
    plataforma::FalhaFtp m_falha;
};

} // namespace

extern "C" Q_DECL_EXPORT void vorlin_rede_cria(plataforma::ClientesRede &clientes, const plataforma::OpcoesTls &tls)
{
    clientes.http = std::make_unique<HttpFalso>(tls);
    clientes.ftp = std::make_unique<FtpFalso>(tls);
}
