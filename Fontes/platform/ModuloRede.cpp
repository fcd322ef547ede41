#include "ModuloRede.h"

#include "PedidoAntecipado.h"

#include <QFileInfo>
#include <QLibrary>
#include <QUrl>

#include <chrono>
#include <future>
#include <mutex>
#include <utility>

namespace plataforma {

namespace {

// What a step answers when there is no module: libcurl's "failed to initialise".
constexpr int kSemModulo = 2;

QString textoSemModulo(const QString &erro)
{
    return QStringLiteral("o módulo de rede não pôde ser carregado (%1)").arg(erro);
}

// Makes the module's clients; false, with the loader's words in `erro`, when it cannot be loaded.
bool carregaModulo(const QString &caminho, const OpcoesTls &tls, ClientesRede &clientes, QString &erro)
{
    QLibrary modulo(caminho);
#ifndef __SANITIZE_ADDRESS__
    // libcurl's libraries find one another first, not after a search through Qt's: half the
    // loading work. (AddressSanitizer refuses such a library.)
    modulo.setLoadHints(QLibrary::DeepBindHint);
#endif
    const auto cria = reinterpret_cast<CriaRede>(modulo.resolve("vorlin_rede_cria"));
    if (!cria) {
        erro = modulo.errorString();
        return false;
    }
    cria(clientes, tls);
    // the library stays loaded to the end of the run: the clients' code is in it
    return true;
}

} // namespace

// The module loads on a second thread at the first request that needs it; `clientes` and
// `erro` are read only once that thread has finished.
struct ModuloRede::Carga {
    QString caminho;
    OpcoesTls tls;
    std::unique_ptr<PedidoAntecipado> antecipado;
    ClientesRede clientes;
    QString erro;
    std::once_flag inicio;
    std::shared_future<void> pronta;

    void inicia()
    {
        std::call_once(inicio, [this] {
            pronta = std::async(std::launch::async, [this] { carregaModulo(caminho, tls, clientes, erro); }).share();
        });
    }

    bool iniciada() const { return pronta.valid(); }

    // Starts the loading when it has not started, and waits for it, giving the caller its turns.
    void espera(const std::function<void()> &vez, bool temVez)
    {
        inicia();
        const auto passo = std::chrono::milliseconds(temVez ? 8 : 200);
        while (pronta.wait_for(passo) != std::future_status::ready)
            vez();
    }
};

class ModuloRede::Http final : public HttpClient {
public:
    explicit Http(Carga &carga) : m_carga(carga) {}

    QByteArray get(const QByteArray &url) override
    {
        // Only the run's first request may take the early answer; any other finds it stale.
        if (std::unique_ptr<PedidoAntecipado> antecipado = std::move(m_carga.antecipado);
            antecipado && antecipado->url() == url) {
            QByteArray corpo;
            FalhaHttp falha;
            const std::function<void()> vez = temVez() ? std::function<void()>([this] { cedeVez(); }) : nullptr;
            if (antecipado->resposta(corpo, falha, vez)) {
                defineFalha(falha);
                return corpo;
            }
            // no whole answer came back: ask again from here
        }
        HttpClient *cliente = cliente_(url);
        if (!cliente)
            return {};
        QByteArray corpo = cliente->get(url);
        defineFalha(cliente->ultimaFalha());
        return corpo;
    }

    bool baixa(const QByteArray &url, const Recebedor &recebe) override
    {
        m_carga.antecipado.reset();
        HttpClient *cliente = cliente_(url);
        if (!cliente)
            return false;
        const bool ok = cliente->baixa(url, recebe);
        defineFalha(cliente->ultimaFalha());
        return ok;
    }

private:
    // The module's client, ready and giving this one's turns; null (with the failure set) when
    // the module could not be loaded.
    HttpClient *cliente_(const QByteArray &url)
    {
        m_carga.espera([this] { cedeVez(); }, temVez());
        HttpClient *cliente = m_carga.clientes.http.get();
        if (!cliente) {
            FalhaHttp falha;
            falha.tipo = FalhaHttp::Tipo::Recusada;
            falha.host = QUrl(QString::fromLatin1(url)).host();
            falha.detalhe = textoSemModulo(m_carga.erro);
            defineFalha(falha);
            return nullptr;
        }
        if (temVez())
            cliente->defineVez([this] { cedeVez(); });
        else
            cliente->defineVez({});
        return cliente;
    }

    Carga &m_carga;
};

class ModuloRede::Ftp final : public FtpClient {
public:
    explicit Ftp(Carga &carga) : m_carga(carga) {}

    bool abreSessao(AcessoFtp acesso) override
    {
        return passo([&](FtpClient &c) { return c.abreSessao(acesso); });
    }
    bool conecta(const QString &host, quint16 porta, const QString &usuario, const QString &senha) override
    {
        return passo([&](FtpClient &c) { return c.conecta(host, porta, usuario, senha); });
    }
    bool mudaDiretorio(const QString &diretorio) override
    {
        return passo([&](FtpClient &c) { return c.mudaDiretorio(diretorio); });
    }
    bool leDiretorio(QString *diretorio) override
    {
        return passo([&](FtpClient &c) { return c.leDiretorio(diretorio); });
    }
    bool abreEnvio(const QString &nomeRemoto) override
    {
        return passo([&](FtpClient &c) { return c.abreEnvio(nomeRemoto); });
    }
    bool escreve(QByteArrayView bytes) override
    {
        return passo([&](FtpClient &c) { return c.escreve(bytes); });
    }
    bool concluiEnvio() override
    {
        return passo([](FtpClient &c) { return c.concluiEnvio(); });
    }
    void fechaArquivo() override
    {
        passo([](FtpClient &c) {
            c.fechaArquivo();
            return true;
        });
    }
    bool baixa(const QString &nomeRemoto, const QString &caminhoLocal) override
    {
        return passo([&](FtpClient &c) { return c.baixa(nomeRemoto, caminhoLocal); });
    }
    bool apaga(const QString &nomeRemoto) override
    {
        return passo([&](FtpClient &c) { return c.apaga(nomeRemoto); });
    }
    void fecha() override
    {
        passo([](FtpClient &c) {
            c.fecha();
            return true;
        });
    }
    FalhaFtp ultimaFalha() const override
    {
        const bool pronta = m_carga.iniciada()
            && m_carga.pronta.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        const FtpClient *cliente = pronta ? m_carga.clientes.ftp.get() : nullptr;
        return cliente ? cliente->ultimaFalha() : m_falha;
    }

private:
    template <typename Passo>
    bool passo(Passo &&p)
    {
        m_carga.espera([this] { cedeVez(); }, true);
        FtpClient *cliente = m_carga.clientes.ftp.get();
        if (!cliente) {
            m_falha = FalhaFtp{kSemModulo, textoSemModulo(m_carga.erro)};
            return false;
        }
        cliente->defineVez([this] { cedeVez(); });
        const bool ok = p(*cliente);
        defineCifrada(cliente->cifrada());
        return ok;
    }

    Carga &m_carga;
    FalhaFtp m_falha;
};

ModuloRede::ModuloRede(const QString &caminho, const OpcoesTls &tls, const QByteArray &antecipada)
    : m_carga(std::make_unique<Carga>())
{
    m_carga->caminho = caminho;
    m_carga->tls = tls;
    if (!antecipada.isEmpty()) {
        m_carga->antecipado = std::make_unique<PedidoAntecipado>(antecipada, [caminho, tls]() -> std::unique_ptr<HttpClient> {
            ClientesRede clientes;
            QString erro;
            if (!carregaModulo(caminho, tls, clientes, erro))
                return nullptr;
            return std::move(clientes.http);
        });
    }
    m_http = std::make_unique<Http>(*m_carga);
    m_ftp = std::make_unique<Ftp>(*m_carga);
}

ModuloRede::~ModuloRede()
{
    m_carga->antecipado.reset();
    if (m_carga->iniciada())
        m_carga->pronta.wait();
    m_http.reset();
    m_ftp.reset();
    m_carga->clientes = {};
}

HttpClient &ModuloRede::http()
{
    return *m_http;
}

FtpClient &ModuloRede::ftp()
{
    return *m_ftp;
}

QString ModuloRede::caminhoPadrao()
{
    const QString nome = QStringLiteral(VORLIN_MODULO_REDE);
    // asked before Qt starts, so not of QCoreApplication
    const QString aoLado = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath()
        + QLatin1Char('/') + nome;
    if (QFileInfo::exists(aoLado))
        return aoLado;
    return QStringLiteral(VORLIN_DIR_MODULOS) + QLatin1Char('/') + nome;
}

} // namespace plataforma
