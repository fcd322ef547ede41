#include "ModuloRede.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QUrl>

#include <chrono>
#include <future>
#include <utility>

namespace plataforma {

namespace {

// What a step answers when there is no module: libcurl's "failed to initialise".
constexpr int kSemModulo = 2;

QString textoSemModulo(const QString &erro)
{
    return QStringLiteral("o módulo de rede não pôde ser carregado (%1)").arg(erro);
}

} // namespace

// Filled on the loading thread; read only once that thread has finished.
struct ModuloRede::Carga {
    QString caminho;
    OpcoesTls tls;
    QByteArray antecipada;
    ClientesRede clientes;
    QString erro;
    QByteArray corpoAntecipado;
    FalhaHttp falhaAntecipada;
    std::shared_future<void> pronta;

    void carrega()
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
            return;
        }
        cria(clientes, tls);
        if (!antecipada.isEmpty()) {
            corpoAntecipado = clientes.http->get(antecipada);
            falhaAntecipada = clientes.http->ultimaFalha();
        }
        // the library stays loaded to the end of the run: the clients' code is in it
    }

    // Waits for the loading thread, giving the caller its turns meanwhile.
    void espera(const std::function<void()> &vez, bool temVez) const
    {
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
        HttpClient *cliente = cliente_(url);
        if (!cliente)
            return {};
        if (!m_carga.antecipada.isEmpty()) {
            // only the first request may take the early answer; any other finds it stale
            const bool mesma = m_carga.antecipada == url;
            m_carga.antecipada.clear();
            if (mesma) {
                defineFalha(std::exchange(m_carga.falhaAntecipada, {}));
                return std::exchange(m_carga.corpoAntecipado, {});
            }
            m_carga.corpoAntecipado.clear();
        }
        QByteArray corpo = cliente->get(url);
        defineFalha(cliente->ultimaFalha());
        return corpo;
    }

    bool baixa(const QByteArray &url, const Recebedor &recebe) override
    {
        HttpClient *cliente = cliente_(url);
        if (!cliente)
            return false;
        m_carga.antecipada.clear();
        m_carga.corpoAntecipado.clear();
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
        const bool pronta = m_carga.pronta.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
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
    m_carga->antecipada = antecipada;
    m_carga->pronta = std::async(std::launch::async, [carga = m_carga.get()] { carga->carrega(); }).share();
    m_http = std::make_unique<Http>(*m_carga);
    m_ftp = std::make_unique<Ftp>(*m_carga);
}

ModuloRede::~ModuloRede()
{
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
    const QString aoLado = QCoreApplication::applicationDirPath() + QLatin1Char('/') + nome;
    if (QFileInfo::exists(aoLado))
        return aoLado;
    return QStringLiteral(VORLIN_DIR_MODULOS) + QLatin1Char('/') + nome;
}

} // namespace plataforma
