/*
 * Implements UiServices on Qt Widgets: boxes and the save dialog are built by static helpers and
 * then run modally, and a counter tracks nested busy cursors. processaEventos, cedeVez, espera and
 * the xdg-open wait all reset m_ultimaVezMs, so cedeVez yields only when none of them ran within
 * the last kVezMs. The clock is the injected function when one is given, else an elapsed timer
 * started in the constructor. On Unix other than macOS, files and addresses go through xdg-open in
 * a detached shell whose exit status is read back from a temporary folder.
 */
#include "WidgetUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <memory>

namespace plataforma {

namespace {

// about one frame of a 60 Hz screen
constexpr qint64 kVezMs = 16;

QMessageBox::Icon iconeQt(Icone icone)
{
    switch (icone) {
    case Icone::Erro: return QMessageBox::Critical;
    case Icone::Pergunta: return QMessageBox::Question;
    case Icone::Exclamacao: return QMessageBox::Warning;
    case Icone::Informacao: return QMessageBox::Information;
    case Icone::Nenhum: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton botaoQt(Resposta r)
{
    switch (r) {
    case Resposta::Ok: return QMessageBox::Ok;
    case Resposta::Sim: return QMessageBox::Yes;
    case Resposta::Nao: return QMessageBox::No;
    case Resposta::Cancelar: return QMessageBox::Cancel;
    }
    return QMessageBox::NoButton;
}

// "Arquivos Adobe PDF|*.pdf|Todos|*.*" -> "Arquivos Adobe PDF (*.pdf);;Todos (*.*)"
QString filtroQt(const QString &filtro)
{
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList filtros;
    // Parts are taken in pairs of description and pattern; a trailing description without a
    // pattern is dropped. Semicolons become blanks because Qt separates patterns by spaces, e.g.
    // "*.jpg;*.jpeg" gives "(*.jpg *.jpeg)".
    for (int i = 0; i + 1 < partes.size(); i += 2)
        filtros << partes[i] + QStringLiteral(" (") + QString(partes[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    return filtros.join(QStringLiteral(";;"));
}

} // namespace

WidgetUi::WidgetUi(std::function<qint64()> relogioMs) : m_relogioMs(std::move(relogioMs))
{
    m_desdeInicio.start();
    // The mark starts at construction, so a cedeVez within 16 ms of it does not yield.
    m_ultimaVezMs = agoraMs();
}

std::unique_ptr<QMessageBox> WidgetUi::montaCaixa(const Caixa &caixa)
{
    // Parented to the active window, so the box is a top-level one when no window is active.
    auto caixaQt = std::make_unique<QMessageBox>(iconeQt(caixa.icone),
                                                 caixa.titulo.isEmpty() ? QString::fromLatin1(kTituloPadrao) : caixa.titulo,
                                                 caixa.texto, QMessageBox::NoButton,
                                                 QApplication::activeWindow());
    QMessageBox &box = *caixaQt;
    switch (caixa.botoes) {
    case Botoes::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Botoes::SimNao: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Botoes::OkCancelar: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Botoes::SimNaoCancelar:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Relabels the standard buttons in Portuguese whether or not Qt's translations are installed;
    // a button not in the chosen set is null and skipped, and Ok keeps its own text.
    for (auto [botao, texto] : {std::pair{QMessageBox::Yes, "Sim"}, std::pair{QMessageBox::No, "Não"},
                                std::pair{QMessageBox::Cancel, "Cancelar"}}) {
        if (QAbstractButton *b = box.button(botao))
            b->setText(QString::fromUtf8(texto));
    }
    box.setDefaultButton(botaoQt(caixa.padrao));
    if (caixa.direitaParaEsquerda)
        box.setLayoutDirection(Qt::RightToLeft);
    if (caixa.selecionavel)
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return caixaQt;
}

Resposta WidgetUi::mensagem(const Caixa &caixa)
{
    const std::unique_ptr<QMessageBox> montada = montaCaixa(caixa);
    QMessageBox &box = *montada;
    // Message boxes must show the normal pointer even while a busy cursor is set.
    const bool ocupado = m_ocupado > 0;
    if (ocupado)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    if (ocupado)
        QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Yes: return Resposta::Sim;
    case QMessageBox::No: return Resposta::Nao;
    case QMessageBox::Cancel: return Resposta::Cancelar;
    // Any other code, Ok included, counts as No in a yes/no box and as Ok in every other box.
    default: return caixa.botoes == Botoes::SimNao ? Resposta::Nao : Resposta::Ok;
    }
}

std::unique_ptr<QFileDialog> WidgetUi::montaDialogoSalvar(const DialogoSalvar &dialogo)
{
    auto dlg = std::make_unique<QFileDialog>(QApplication::activeWindow(), dialogo.titulo, dialogo.pasta,
                                             filtroQt(dialogo.filtro));
    dlg->setAcceptMode(QFileDialog::AcceptSave);
    dlg->setFileMode(QFileDialog::AnyFile);
    // The program asks about replacing an existing file itself.
    dlg->setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg->selectFile(dialogo.nomeProposto);
    return dlg;
}

ResultadoSalvar WidgetUi::salvarArquivo(const DialogoSalvar &dialogo)
{
    const std::unique_ptr<QFileDialog> montado = montaDialogoSalvar(dialogo);
    QFileDialog &dlg = *montado;
    ResultadoSalvar resultado;
    if (dlg.exec() != QDialog::Accepted) {
        resultado.cancelado = true;
        return resultado;
    }
    const QStringList escolhidos = dlg.selectedFiles();
    // An accepted dialog with no file chosen gives an empty path with cancelado false; a chosen
    // path uses the platform's separators.
    resultado.caminho = escolhidos.isEmpty() ? QString() : QDir::toNativeSeparators(escolhidos.first());
    return resultado;
}

QTranslator *WidgetUi::instalaTraducoesQt(QCoreApplication &app)
{
    // Qt's own texts (file dialog, standard buttons, context menus) in Brazilian Portuguese, from
    // the system's Qt translations; without them those stay in English.
    auto traducao = std::make_unique<QTranslator>(&app);
    // Looks for qtbase_pt_BR.qm in Qt's translations folder; when loading or installing fails, the
    // unique_ptr deletes the translator and null is returned.
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(traducao.get()))
        return nullptr;
    // Handed over to `app`, its QObject parent, which deletes it.
    return traducao.release();
}

void WidgetUi::cursorOcupado(bool ocupado)
{
    if (ocupado) {
        // Each true pushes one override cursor and each false pops one, so calls nest; a false
        // beyond the count does nothing, so this class never pops a cursor it did not push.
        ++m_ocupado;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_ocupado > 0) {
        --m_ocupado;
        QApplication::restoreOverrideCursor();
    }
}

void WidgetUi::processaEventos()
{
    QCoreApplication::processEvents();
    m_ultimaVezMs = agoraMs();
}

void WidgetUi::cedeVez(Vez vez)
{
    // Example: with the last turn at 100 ms, a call at 110 returns at once; a call at 116
    // processes events and sets the mark to the time after them.
    if (agoraMs() - m_ultimaVezMs < kVezMs)
        return;
    QCoreApplication::processEvents(vez == Vez::Tudo ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    m_ultimaVezMs = agoraMs();
}

void WidgetUi::espera(int milissegundos)
{
    // Paint while waiting, but take no input: nothing may start another command meanwhile.
    QEventLoop laco;
    QTimer::singleShot(milissegundos, &laco, &QEventLoop::quit);
    laco.exec(QEventLoop::ExcludeUserInputEvents);
    // A wait counts as a turn of the event loop, so cedeVez right after it does not yield.
    m_ultimaVezMs = agoraMs();
}

bool WidgetUi::abreDocumento(const QString &caminho)
{
    // Qt's opener gets a file URL; xdg-open gets the path as it stands.
    return abreNoSistema(caminho, QUrl::fromLocalFile(caminho));
}

bool WidgetUi::abreEndereco(const QString &url)
{
    return abreNoSistema(url, QUrl(url));
}

bool WidgetUi::abreNoSistema(const QString &alvo, const QUrl &url)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt hands the address to xdg-open and reports success as soon as xdg-open starts, even when
    // xdg-open then finds no program for it. So xdg-open runs detached (a viewer outlives us),
    // through a shell that writes its exit status into a folder of ours; a quick non-zero status
    // is "no program". The folder goes away when we stop watching, so a late status lands nowhere.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    QTemporaryDir pasta;
    // Without xdg-open, or when the temporary folder cannot be made, the call falls through to
    // Qt's opener.
    if (!xdgOpen.isEmpty() && pasta.isValid()) {
        const QString fim = pasta.filePath(QStringLiteral("fim"));
        // The shell gets "sh" as $0, then xdg-open, the target and the folder as $1 to $3. The
        // status is written to fim.tmp and then renamed to fim, so the wait below never reads a
        // half-written file.
        const QString roteiro = QStringLiteral(
            "\"$1\" \"$2\"; s=$?; { [ -d \"$3\" ] && echo $s > \"$3/fim.tmp\" && mv \"$3/fim.tmp\" \"$3/fim\"; } 2>/dev/null");
        if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"), roteiro, QStringLiteral("sh"), xdgOpen, alvo, pasta.path()}))
            return false;
        cursorOcupado(true);
        QElapsedTimer relogio;
        relogio.start();
        // Polls every 25 ms, painting but taking no input, until the status file appears or
        // m_esperaAbrirMs (2000 by default) has passed.
        while (!QFileInfo::exists(fim) && relogio.elapsed() < m_esperaAbrirMs) {
            QEventLoop laco;
            QTimer::singleShot(25, &laco, &QEventLoop::quit);
            laco.exec(QEventLoop::ExcludeUserInputEvents);
        }
        cursorOcupado(false);
        m_ultimaVezMs = agoraMs();
        QFile arquivo(fim);
        if (!arquivo.open(QIODevice::ReadOnly))
            return true;   // still running: the program it started is showing the file
        // Only a status of exactly 0 counts as opened; any other, e.g. "3" when xdg-open finds no
        // program, gives false.
        return arquivo.readAll().trimmed() == "0";
    }
#else
    Q_UNUSED(alvo)
#endif
    return QDesktopServices::openUrl(url);
}

bool WidgetUi::iniciaProcesso(const QString &programa, const QStringList &argumentos)
{
    // The process runs detached; false only when it could not be started.
    return QProcess::startDetached(programa, argumentos);
}

} // namespace plataforma
