// The environment object: construction, start-up check, the captured document and its end.
#include "shell/classAmbiente.h"

#include "platform/ErrorCodes.h"
#include "platform/Folders.h"
#include "shell/ModFuncs.h"
#include "shell/TipoDocumento.h"

namespace {

const QString kCapturaFalhou = QStringLiteral("Não foi possível capturar a impressão!");
const QString kBackupFalhou = QStringLiteral("Não foi possível armazenar o backup!");
// a view copy is left alone for a day after it was made
constexpr qint64 kIdadeVista = 24 * 60 * 60;

// Record identifiers come from the portal and become file names in "Back": nothing that could
// leave the folder or make an odd name.
bool identificadorSeguro(const QString &id)
{
    if (id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')) || id.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : id) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

classAmbiente::classAmbiente(plataforma::Servicos &servicos)
    : Enviar(pasta, ControleValidacao, servicos.relogio.hoje()),
      m_servicos(servicos), m_sistema(QStringLiteral("Vorlin Printer"))
{
    // Without the special folder this becomes "/VorlinPrinter/" at the root of the current drive.
    const QString sep = plataforma::separador();
    m_pathUser = ModFuncs::PastaEspecial() + sep + QStringLiteral("VorlinPrinter") + sep;
    Enviar.Inicia(servicos.relogio.hoje());
}

classAmbiente::~classAmbiente()
{
    // Only the file this run received or captured goes; a failed delete never stops the program.
    try {
        if (m_arquivo.isEmpty() || !m_guardado.isEmpty() || !DocumentoProprio())
            return;
        // a document that must be kept is never deleted, even when keeping it failed
        if (DeveGuardar()) {
            GuardaPendente();
            return;
        }
        m_servicos.fso.apagaArquivo(m_arquivo);
    } catch (...) {
    }
}

bool classAmbiente::DocumentoProprio() const
{
    const bool capturado = !m_arquivoCapturado.isEmpty();
    return capturado ? m_arquivo == m_arquivoCapturado : m_arquivo == m_arquivoRecebido;
}

bool classAmbiente::DeveGuardar() const
{
    return PortalInacessivel && !m_salvo && !m_enviado && !m_enfileirado && m_guardado.isEmpty()
        && !m_arquivo.isEmpty() && DocumentoProprio();
}

QString classAmbiente::GuardaPendente()
{
    if (!m_guardado.isEmpty() || !DeveGuardar())
        return m_guardado;
    auto &fso = m_servicos.fso;
    if (!fso.arquivoExiste(m_arquivo))
        return {};
    const QString destinoPasta = m_pathUser + QStringLiteral("pendentes") + plataforma::separador();
    if (!plataforma::criaCaminho(destinoPasta))
        return {};
    // an earlier document of the same name stays: this one gets a number
    const QString nome = plataforma::nomeArquivo(m_arquivo);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    const QString base = ponto > 0 ? nome.left(ponto) : nome;
    const QString extensao = ponto > 0 ? nome.mid(ponto) : QString();
    QString destino = destinoPasta + nome;
    for (int n = 2; fso.arquivoExiste(destino) || fso.pastaExiste(destino); ++n)
        destino = destinoPasta + base + QStringLiteral(" (%1)").arg(n) + extensao;
    if (!fso.copiaArquivo(m_arquivo, destino, false))
        return {};
    fso.apagaArquivo(m_arquivo);
    m_guardado = destino;
    return m_guardado;
}

plataforma::PastaExecucao *classAmbiente::PastaPropria()
{
    if (!m_pastaPropria || !m_pastaPropria->valida())
        m_pastaPropria = std::make_unique<plataforma::PastaExecucao>(m_pathUser + QStringLiteral("PROC")
                                                                    + plataforma::separador());
    return m_pastaPropria->valida() ? m_pastaPropria.get() : nullptr;
}

void classAmbiente::LimpaVistas()
{
    // A copy that is still running may have a viewer open on any view copy made since it started.
    QDateTime limite = m_servicos.relogio.agora().addSecs(-kIdadeVista);
    if (plataforma::PastaExecucao *propria = PastaPropria()) {
        const QList<QDateTime> outras = propria->outrasEmExecucao();
        if (!outras.isEmpty())
            limite = qMin(limite, outras.first());
    }
    plataforma::apagaAnteriores(m_pathUser + QStringLiteral("temp"), QStringLiteral("fileVRP*.pdf"), limite);
}

bool classAmbiente::Inicia(bool pMonitor, const QString &pArquivo, const std::optional<QString> &vTipo)
{
    setTipo(vTipo ? *vTipo : pArquivo);
    m_monitor = pMonitor;
    bool resultado = false;
    try {
        RegistraVersao();
        QString caminho = pArquivo;
        if (!ValidaArquivo(caminho)) {
            Autenticado = false;
            return false;
        }
        m_arquivoRecebido = m_arquivo;
        resultado = true;
        // nothing creates the program folder for the user on Linux; the run needs it from here on
        plataforma::criaCaminho(m_pathUser);
        PastaPropria();
        LimpaVistas();
        if (!RestauraSessao())
            Autenticado = false;
    } catch (...) {
        // A stored session that cannot be read just means there is none.
        Autenticado = false;
    }
    return resultado;
}

void classAmbiente::IniciaSemDocumento()
{
    m_semDocumento = true;
    try {
        RegistraVersao();
        if (!RestauraSessao())
            Autenticado = false;
    } catch (...) {
        Autenticado = false;
    }
}

void classAmbiente::RegistraVersao()
{
    auto &config = m_servicos.config;
    config.grava(QStringLiteral("Config"), QStringLiteral("PubAj"), QString::number(VORLIN_VERSAO_MAJOR));
    config.grava(QStringLiteral("Config"), QStringLiteral("PubIn"), QString::number(VORLIN_VERSAO_MINOR));
    config.grava(QStringLiteral("Config"), QStringLiteral("PubEv"), QString::number(VORLIN_VERSAO_REVISAO));
}

bool classAmbiente::ValidaArquivo(QString &caminho)
{
    caminho = caminho.trimmed();
    if (caminho.isEmpty()) {
        m_erro = QStringLiteral("Erro na transferência da Impressão!");
        return false;
    }
    if (!m_servicos.fso.arquivoExiste(caminho)) {
        m_erro = QStringLiteral("Erro no acesso da Impressão!");
        return false;
    }
    m_arquivo = caminho;
    return true;
}

bool classAmbiente::Captura(const QString &identificador)
{
    const bool backup = !identificador.isEmpty();
    // no document in this run: a login has nothing to capture
    if (!backup && m_semDocumento)
        return true;
    try {
        plataforma::PastaExecucao *propria = backup ? nullptr : PastaPropria();
        if (!backup && !propria) {
            m_erro = kCapturaFalhou;
            return false;
        }
        const QString destino = backup ? m_pathUser + QStringLiteral("Back") + plataforma::separador()
                                       : propria->caminho();
        if (m_arquivo.contains(destino, Qt::CaseSensitive)) {
            if (!backup && m_arquivoCapturado.isEmpty())
                m_arquivoCapturado = m_arquivo;
            return true;
        }
        if (backup && !identificadorSeguro(identificador)) {
            m_erro = kBackupFalhou;
            return false;
        }
        auto &fso = m_servicos.fso;
        if (!plataforma::criaCaminho(destino)) {
            m_erro = backup ? kBackupFalhou : kCapturaFalhou;
            return false;
        }
        if (backup) {
            if (!fso.copiaArquivo(m_arquivo, destino + identificador, true)) {
                m_erro = kBackupFalhou;
                return false;
            }
            return true;
        }
        QString nome = plataforma::nomeArquivo(m_arquivo);
        for (const QChar c : {QLatin1Char('\''), QLatin1Char('"'), QLatin1Char('#'), QLatin1Char('&'), QLatin1Char('%')})
            nome.replace(c, QLatin1Char('_'));
        const QString copia = destino + nome;
        // The printed file stays where it was until this run ends, and whatever is kept beyond
        // the run (saved, queued, set aside) is copied out durably: this copy need not reach the disk.
        if (nome.isEmpty() || !fso.copiaDeTrabalho(m_arquivo, copia)) {
            m_erro = kCapturaFalhou;
            return false;
        }
        m_arquivo = copia;
        m_arquivoCapturado = copia;
        return true;
    } catch (...) {
        m_erro = backup ? kBackupFalhou : kCapturaFalhou;
        return false;
    }
}

bool classAmbiente::SalvarPDF(const QString &pDestino, bool pSusbistituir)
{
    if (!m_servicos.fso.copiaArquivo(m_arquivo, pDestino, pSusbistituir))
        return false;
    m_salvo = true;
    return true;
}

QString classAmbiente::ArquivoTamanho() const
{
    const qint64 tamanho = m_servicos.fso.tamanho(m_arquivo);
    if (tamanho < 0)
        throw plataforma::ErroPrograma(plataforma::CodigoErro::ArquivoNaoEncontrado);
    return QString::number(tamanho);
}

void classAmbiente::setTipo(const QString &nomeOuCaminho)
{
    m_tipo = TipoDocumento::codigo(nomeOuCaminho);
}

QString classAmbiente::TipoDesc() const
{
    return TipoDocumento::descricao(m_tipo);
}

QString classAmbiente::setTitulo(const QString &texto)
{
    m_titulo = TipoDocumento::titulo(texto);
    return m_titulo;
}

void classAmbiente::LimpaListaArquivos()
{
    m_listaArquivos = QStringList{QString()};
}

void classAmbiente::AddListaArquivos(const QString &caminho)
{
    m_listaArquivos << caminho;
}
