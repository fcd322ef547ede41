// Renders the program's windows with demo values to PNG files, without a display.
// Usage: vorlin-screenshots <output folder> [window name...]
// Each window is one case in kCasos; add a case to render another window. The windows are driven
// as the tests drive them: a throw-away home with the scripted UI and network, the windows' own
// hooks for what they open, and their controls found by name.
#include "TestHome.h"
#include "history/frmConsulta.h"
#include "platform/Ansi.h"
#include "platform/WidgetUi.h"
#include "portal/frmLogin.h"
#include "publication/SeletorData.h"
#include "publication/frmInform.h"
#include "shell/ModFuncs.h"
#include "shell/classAmbiente.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "transfer/FilaEnvio.h"
#include "transfer/frmMultiplos.h"
#include "transfer/frmTransferencia.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>
#include <QMouseEvent>
#include <QPainter>
#include <QDateTime>
#include <cstdio>
#include <functional>

namespace {

// the demo office of the local portal
const QString kSistema = QStringLiteral("Vorlin Printer");
const QString kEscritorio = QStringLiteral("Escritório Modelo Contabilidade");
const QString kLogin = QStringLiteral("MARIA");

// The demo office's logo: a blue band lettered MODELO.
QByteArray logoDemo()
{
    // Draws the logo the portal serves for the logo file that the login answer names: a 242×83
    // white image with a blue band inset 4 points at the sides and 6 at top and bottom.
    QImage img(242, 83, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(QRect(4, 6, 234, 71), QColor(45, 79, 143));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(38);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("MODELO"));
    p.end();
    // The image is encoded to PNG in memory, and portalDemo returns these bytes as the response
    // body as they are.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// What the publication dialog asks the demo office: directory, users, folders and parameters.
QString respostaPublicacao(const QByteArray &url)
{
    // Every answer starts with the system name and the "|*+" section marker. As in the history
    // answer, records are split by "<!#" and fields by ">@%".
    const QString marca = kSistema + QStringLiteral("|*+");
    if (url.contains("printer/sincroniza.asp"))
        return marca + QStringLiteral("1>@%Carteira Comércio<!#2>@%Carteira Serviços|*+"
                                      "1>@%1>@%Açougue Boi Gordo Ltda<!#2>@%1>@%Auto Peças Rodovia ME<!#"
                                      "3>@%1>@%Bazar Três Irmãos<!#4>@%2>@%Construtora Alicerce S/A<!#"
                                      "5>@%2>@%Clínica Sorriso Odontologia<!#6>@%2>@%Escola Pequeno Príncipe<!#"
                                      "7>@%1>@%Farmácia Vida & Saúde<!#8>@%1>@%Mercado São Jorge<!#"
                                      "9>@%2>@%Oficina Mecânica Pistão<!#10>@%1>@%Padaria Pão Quente<!#"
                                      "11>@%2>@%Transportadora Veloz<!#12>@%0>@%Associação de Moradores Vila Nova"
                                      "|*+1>@%Maria Aparecida Souza");
    // Users are chosen by the URL's last characters, so only client 4 and client 5 have users. Any
    // other client falls through to the end and gets an empty string.
    if (url.contains("printer/retornausuariosclientestodos.asp") && url.endsWith("e=4"))
        return marca + QStringLiteral("31>@%Depto. Pessoal>@%Pessoal>@%dp@alicerce.com.br<!#"
                                      "30>@%Eng. Paulo Mendes>@%Master>@%paulo@alicerce.com.br<!#"
                                      "32>@%Sônia Prado>@%Financeiro>@%sonia@alicerce.com.br");
    if (url.contains("printer/retornausuariosclientestodos.asp") && url.endsWith("e=5"))
        return marca + QStringLiteral("40>@%Dra. Helena Castro>@%Master>@%helena@clinicasorriso.com.br");
    // Level-1 folders for every client. Only folder 3 has subfolders (31 and 32); any other folder
    // query gets the bare marker, which is an empty list.
    if (url.contains("printer/carregapastas.asp") && url.contains("Nivel=1"))
        return marca + QStringLiteral("3>@%CONTÁBIL<!#5>@%DIRETORIA<!#4>@%DIVERSOS<!#1>@%FISCAL<!#2>@%PESSOAL");
    if (url.contains("printer/carregapastas.asp") && url.contains("Nivel=2&Pasta=3&"))
        return marca + QStringLiteral("31>@%BALANCETES<!#32>@%BALANÇO PATRIMONIAL");
    if (url.contains("printer/carregapastas.asp"))
        return marca;
    // Only folder 31 names its parameters. Every other folder gets the same four empty fields.
    if (url.contains("printer/carregaparametros.asp") && url.contains("pid=31&"))
        return marca + QStringLiteral("EXERCÍCIO>@%MÊS>@%>@%>@%");
    if (url.contains("printer/carregaparametros.asp"))
        return marca + QStringLiteral(">@%>@%>@%>@%");
    // An unmatched URL gives an empty string, which portalDemo still passes through the ANSI
    // conversion.
    return QString();
}

// The demo office's history: what it published in the last days, newest first.
QString respostaHistorico()
{
    // Dates are taken relative to today, so the history always shows recent publications whatever
    // day it runs.
    const QDate hoje = QDate::currentDate();
    // dia(offset, time) formats today plus offset as dd/MM/yyyy and appends the time when one is
    // given. For example, dia(-1, "09:12:44") is yesterday with that time, and dia(30) is the bare
    // date thirty days ahead.
    const auto dia = [&](int dias, const char *hora = nullptr) {
        const QString data = hoje.addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
        return hora ? data + QLatin1Char(' ') + QString::fromLatin1(hora) : data;
    };
    const QString maria = QStringLiteral("Maria Aparecida Souza");
    const QString joao = QStringLiteral("João Pedro Lima");
    // Every record has the same 17 positions in a fixed order, with an empty QString where a value
    // is absent. The last record even leaves its first field empty.
    const QList<QStringList> registros = {
        {QStringLiteral("Farmácia Vida & Saúde"), QStringLiteral("R"), QStringLiteral("1009"),
         QStringLiteral("Relatório de férias"), QStringLiteral("ferias_marco.pdf"), QStringLiteral("48213"),
         QStringLiteral("PDF"), QStringLiteral("Ativo"), dia(-1, "09:12:44"), QString(), QString(), maria, QString(),
         dia(30), QString(), QString(), QString()},
        {QStringLiteral("Açougue Boi Gordo Ltda"), QStringLiteral("P"), QStringLiteral("1008"),
         QStringLiteral("DAS - Simples Nacional"), QStringLiteral("das_competencia.pdf"), QStringLiteral("96310"),
         QStringLiteral("PDF"), QStringLiteral("Ativo"), dia(-2, "16:40:02"), dia(-1, "08:03:10"), QString(), maria,
         QString(), dia(28), dia(18), QStringLiteral("1234,56"), QString()},
        {QStringLiteral("Construtora Alicerce S/A"), QStringLiteral("R"), QStringLiteral("1007"),
         QStringLiteral("Balancete mensal"), QStringLiteral("balancete_fev.pdf"), QStringLiteral("192006"),
         QStringLiteral("PDF"), QStringLiteral("Ativo"), dia(-5, "11:25:31"), dia(-4, "14:50:12"), QString(), joao,
         QString(), dia(25), QString(), QString(), dia(-3)},
        {QStringLiteral("Construtora Alicerce S/A"), QStringLiteral("D"), QStringLiteral("1006"),
         QStringLiteral("Holerites da competência"), QStringLiteral("holerites.zip"), QStringLiteral("310544"),
         QStringLiteral("ZIP"), QStringLiteral("Ativo"), dia(-6, "10:02:19"), QString(), QString(), joao, QString(),
         dia(24), QString(), QString(), QString()},
        {QStringLiteral("Mercado São Jorge"), QStringLiteral("P"), QStringLiteral("1005"), QStringLiteral("ISS do mês"),
         QStringLiteral("iss_fevereiro.pdf"), QStringLiteral("40211"), QStringLiteral("PDF"), QStringLiteral("Agendado"),
         dia(-7, "15:33:08"), QString(), QString(), maria, dia(2), dia(40), dia(8), QStringLiteral("387,20"), QString()},
        {QString(), QStringLiteral("D"), QStringLiteral("1004"), QStringLiteral("Contrato social consolidado"),
         QStringLiteral("contrato_social.pdf"), QStringLiteral("802113"), QStringLiteral("PDF"),
         QStringLiteral("Apagado"), dia(-20, "09:00:00"), dia(-19, "10:41:55"), dia(-2, "18:05:00"), joao, QString(),
         QString(), QString(), QString(), dia(-10)},
    };
    QStringList textos;
    for (const QStringList &r : registros)
        textos << r.join(QStringLiteral(">@%"));
    // The answer is three CRLF-separated parts: the system name, the joined records, and the
    // record count, which is "6" for the six records here.
    return kSistema + QStringLiteral("\r\n") + textos.join(QStringLiteral("<!#")) + QStringLiteral("\r\n")
        + QString::number(registros.size());
}

// The portal's answers for the demo office, dated today so the login's date check passes.
QByteArray portalDemo(const QByteArray &url)
{
    {
        // The login answers carry this date, which is what the login's date check compares
        // against.
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // Three CRLF-separated lines are embedded unchanged in both login answers.
        const QString ftp = QStringLiteral("127.0.0.1:2121\r\ndemo\r\nftp-demo-123");
        // The logo is checked first and is the only answer returned as raw bytes rather than
        // converted text.
        if (url.contains("escritorio_arq/0001/logo_modelo.png"))
            return logoDemo();
        QString resposta;
        // The login answer is thirteen CRLF-separated lines. The ninth names logo_modelo.png,
        // which the window then requests from the portal.
        if (url.contains("printer/printer_login_b.asp"))
            resposta = QStringList{kSistema, QStringLiteral("4711"), QString(), QStringLiteral("Maria Aparecida Souza"), ftp,
                                   kEscritorio, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("logo_modelo.png"),
                                   hoje, QStringLiteral("0"), QStringLiteral("P"), QStringLiteral("1")}
                           .join(QStringLiteral("\r\n"));
        else if (url.contains("printer/printer_login_conf_b.asp"))
            resposta = QStringList{kSistema, hoje, ftp}.join(QStringLiteral("\r\n"));
        else if (url.contains("printer/espaco_b.asp"))
            resposta = kSistema + QStringLiteral(";52428800;7876211");
        else if (url.contains("printer/dicas_b.asp"))
            resposta = QStringLiteral("2-*=Descreva o arquivo-*=Uma boa descrição ajuda seus clientes a encontrar "
                                      "o documento no portal.");
        else if (url.contains("printer/printer_login.asp"))
            resposta = QStringLiteral("0");
        else if (url.contains("printer/consulta_b.asp"))
            resposta = respostaHistorico();
        else
            resposta = respostaPublicacao(url);
        // All text answers go through the platform's ANSI conversion before being returned as the
        // HTTP body.
        return plataforma::paraAnsi(resposta);
    }
}

// A throw-away home, as the tests have, so that the renderer never touches the user's program
// folder or settings. Nobody answers boxes here: each takes its default button and is printed.
struct Ambiente {
    // The fields are initialised in declaration order: the home first, then the services taken
    // from it, then the functions built on those services. Reordering them would use an unbuilt
    // member.
    TestHome home;
    plataforma::Servicos servicos = home.servicos();
    ModFuncs funcs{servicos};

    Ambiente()
    {
        // The program folder is created inside the throw-away root before any window reads it.
        home.criaPastaPrograma();
        // Every HTTP request made by any window in this case is answered by portalDemo, until a
        // case replaces this hook.
        home.http.resposta = portalDemo;
        // The scripted clock is pinned to the real current time, matching the dates the demo
        // answers compute from QDate::currentDate.
        home.relogio.define(QDateTime::currentDateTime());
    }
    ~Ambiente()
    {
        // Runs when a case ends, because main builds one Ambiente per case. Each box text
        // collected in inesperadas is printed to stderr.
        for (const QString &texto : home.ui.inesperadas)
            std::fprintf(stderr, "box: %s\n", qPrintable(texto));
    }

    QString raiz() const { return home.raiz(); }

    // about the size of a one-page statement
    QString documento() const
    {
        // The file is 9 bytes of header, 191990 spaces and 7 bytes of trailer, 192006 bytes in
        // all. That is the same total the transfer picture's progress uses and the size listed for
        // one history entry.
        return home.criaArquivo(QStringLiteral("spool/Balancete Demo.pdf"),
                                "%PDF-1.4\n" + QByteArray(191990, ' ') + "\n%%EOF\n");
    }
};

// A plain title bar over the client area, so the caption shows in the picture.
QPixmap comMoldura(QWidget &janela)
{
    // Only the client area is grabbed; the frame is painted around it below.
    const QPixmap cliente = janela.grab();
    // The title bar is 28 points high.
    const int barra = 28;
    // at a scale above 100 % the grab has more pixels than the window has points
    const qreal escala = cliente.devicePixelRatio();
    const QSize pontos = janela.size();
    // The size is given in points, then multiplied by the scale: 2 extra points of width for the
    // side borders, and the bar plus a 1-point bottom border in height. For example, a 400×300
    // window at scale 1.5 gives 402×329 points, which is 603×493 pixels.
    QPixmap px(QSize(pontos.width() + 2, pontos.height() + barra + 1) * escala);
    // With the ratio set, every drawing coordinate below is in points, not device pixels.
    px.setDevicePixelRatio(escala);
    // This fill is what remains visible as the bar and the 1-point border around the client area.
    px.fill(QColor(0x2b, 0x4f, 0x81));
    QPainter p(&px);
    // The client area is placed 1 point from the left edge and just under the bar.
    p.drawPixmap(1, barra, cliente);
    const QIcon icone = janela.windowIcon();
    if (!icone.isNull())
        p.drawPixmap(8, (barra - 18) / 2, icone.pixmap(18, 18));
    QFont f = janela.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The caption starts at x = 34, clear of the icon, and ends 4 points before the right edge.
    p.drawText(QRect(34, 0, pontos.width() - 38, barra), Qt::AlignVCenter | Qt::AlignLeft, janela.windowTitle());
    return px;
}

QPixmap splash(Ambiente &)
{
    // The splash is shown and given one event pass so it has laid out before the grab.
    frmSplash janela;
    janela.show();
    QCoreApplication::processEvents();
    const QPixmap px = janela.grab();
    // The timer's handler is called at once after the grab, so the case does not wait for the
    // timer.
    janela.tmrSplash_Timer();
    return px;
}

// The main window as the printer starts it: the login window is answered with the demo
// password, then `depois` points at or clicks what the picture should show.
QPixmap principal(Ambiente &amb, const std::function<void(frmMain &)> &depois)
{
    // These hooks replace what the main window would open on its own.
    frmMain::Janelas janelas;
    // The splash hook does nothing, so no splash window appears in the main-window pictures.
    janelas.splash = [](QWidget *) {};
    // Each field is looked up by name and filled only if found. A renamed field is simply left
    // empty rather than failing the case.
    janelas.login = [](frmLogin &janela) {
        janela.show();
        QCoreApplication::processEvents();
        if (auto *dominio = janela.findChild<QLineEdit *>(QStringLiteral("txtDominio")))
            dominio->setText(QStringLiteral("DEMO"));
        if (auto *login = janela.findChild<QLineEdit *>(QStringLiteral("txtLogin")))
            login->setText(kLogin);
        if (auto *senha = janela.findChild<QLineEdit *>(QStringLiteral("txtSenha")))
            senha->setText(QStringLiteral("vorlin123"));
        // Submitting sends the login to the portal, which portalDemo answers.
        janela.suEntrar();
    };
    // Loading the demo document starts the printer's flow, and that flow runs the login hook
    // above.
    frmMain janela(amb.servicos, amb.funcs, janelas);
    janela.Carrega(amb.documento());
    // `depois` is empty for the plain logged-in picture, so nothing more happens.
    if (depois)
        depois(janela);
    // the size guard's resize reaches the layout a few events later
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QPixmap px = comMoldura(janela);
    // end without the closing question: no session, nothing to ask
    if (classAmbiente *a = janela.ambiente())
        a->LogOff();
    janela.FecharAgora = true;
    janela.Sair();
    return px;
}

void aponta(frmMain &janela, const char *controle, QEvent::Type tipo)
{
    // The control is looked up by object name. If it is missing, nothing is sent and the picture
    // simply lacks the effect.
    QWidget *alvo = janela.findChild<QWidget *>(QString::fromLatin1(controle));
    if (!alvo)
        return;
    // The event is synthesised 3 points inside the control, with the matching global position. A
    // move carries no button; a press carries the left button as both trigger and held state.
    QMouseEvent e(tipo, QPointF(3, 3), alvo->mapToGlobal(QPointF(3, 3)),
                  tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event synchronously, before `principal` pumps events and grabs.
    QApplication::sendEvent(alvo, &e);
}

QPixmap principalLogado(Ambiente &amb)
{
    return principal(amb, {});
}

QPixmap principalEspaco(Ambiente &amb)
{
    return principal(amb, [](frmMain &j) { aponta(j, "picEspaco", QEvent::MouseButtonPress); });
}

QPixmap principalDica(Ambiente &amb)
{
    return principal(amb, [](frmMain &j) { aponta(j, "picDica", QEvent::MouseMove); });
}

// A box as the program shows it, drawn on its own.
QPixmap desenhaCaixa(const plataforma::Caixa &caixa)
{
    // The box is rebuilt from the recorded description and shown without exec, so nothing waits
    // for a click.
    const std::unique_ptr<QMessageBox> box = plataforma::WidgetUi::montaCaixa(caixa);
    box->show();
    QCoreApplication::processEvents();
    const QPixmap px = comMoldura(*box);
    box->hide();
    return px;
}

// The last box a command of the main window showed.
QPixmap caixaDoComando(Ambiente &amb, const char *botao, const std::function<void()> &antes = {})
{
    // This is set before the main window runs, so the scripted UI is in that mode when the command
    // shows its box.
    amb.home.ui.aceitaAvisos(true);
    principal(amb, [&](frmMain &j) {
        if (antes)
            antes();
        j.findChild<QToolButton *>(QString::fromLatin1(botao))->click();
    });
    // Only the last recorded box is drawn. If none was recorded, the null pixmap fails to save in
    // main and counts as a failure.
    return amb.home.ui.caixas.isEmpty() ? QPixmap() : desenhaCaixa(amb.home.ui.caixas.last().caixa);
}

// "Visualizar" and "Consultar" on a desktop with no PDF viewer and no web browser.
QPixmap semVisualizador(Ambiente &amb)
{
    // Opening a file or page is made to fail, so the command reaches the box it shows in that
    // case.
    amb.home.ui.abrirFunciona = false;
    return caixaDoComando(amb, "cmdVisualiza");
}

QPixmap semNavegador(Ambiente &amb)
{
    amb.home.ui.abrirFunciona = false;
    return caixaDoComando(amb, "cmdConsulta");
}

// "Enviar" once the portal has stopped.
QPixmap semPortal(Ambiente &amb)
{
    return caixaDoComando(amb, "cmdEnviar", [&amb] {
        // This runs inside `antes`, after login has already succeeded, so only the send meets the
        // unreachable portal.
        amb.home.http.falha.tipo = plataforma::FalhaHttp::Tipo::Inalcancavel;
        amb.home.http.falha.host = QStringLiteral("127.0.0.1:8765");
        // Any request that still gets through now receives an empty body.
        amb.home.http.resposta = [](const QByteArray &) { return QByteArray(); };
    });
}

// "Gerar PDF": the save dialog in Portuguese, with the document's name, in the documents folder.
QPixmap salvar(Ambiente &amb)
{
    // A Documentos folder and a user-dirs file naming it let the save dialog resolve the documents
    // folder inside the throw-away root.
    QDir(amb.raiz()).mkpath(QStringLiteral("Documentos"));
    amb.home.criaArquivo(QStringLiteral("config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
    amb.home.ui.cancelaSalvar();
    amb.home.ui.aceitaAvisos(true);
    principal(amb, [](frmMain &j) { j.findChild<QToolButton *>(QStringLiteral("cmdGerar"))->click(); });
    // If the command opened no save dialog, an empty pixmap is returned and main counts the case
    // as a failure.
    if (amb.home.ui.dialogosSalvar.isEmpty())
        return {};
    // The dialog is rebuilt from the last recorded request and given a fixed 720×440 size before
    // the grab.
    const std::unique_ptr<QFileDialog> dlg = plataforma::WidgetUi::montaDialogoSalvar(amb.home.ui.dialogosSalvar.last());
    dlg->resize(720, 440);
    dlg->show();
    QCoreApplication::processEvents();
    const QPixmap px = comMoldura(*dlg);
    dlg->hide();
    return px;
}

QPixmap login(Ambiente &amb)
{
    // The login window gets its own environment, preset with domain and login, so only the
    // password has to be typed.
    classAmbiente ambiente(amb.servicos);
    ambiente.Inicia(false, amb.documento());
    ambiente.Dominio = QStringLiteral("DEMO");
    ambiente.Login = kLogin;
    bool modoDebug = false;
    frmLogin janela(ambiente, amb.funcs, modoDebug);
    janela.show();
    if (auto *senha = janela.findChild<QLineEdit *>(QStringLiteral("txtSenha")))
        senha->setText(QStringLiteral("vorlin123"));
    QCoreApplication::processEvents();
    return comMoldura(janela);
}

// The publication dialog after login, with the captured document described, two clients, a
// folder with its parameters and a second file dragged in.
QPixmap publicacao(Ambiente &amb)
{
    classAmbiente ambiente(amb.servicos);
    ambiente.Inicia(false, amb.documento());
    // The dialog is opened already authenticated against the demo portal.
    ambiente.Autentica(QStringLiteral("DEMO"), kLogin, QStringLiteral("vorlin123"), 5);
    frmInform janela(ambiente, amb.funcs);
    janela.show();
    QCoreApplication::processEvents();

    // The second file is added the way a drop onto the file list adds it.
    janela.lstArquivos_OLEDragDrop({amb.raiz() + QStringLiteral("/spool/Folha de pagamento.pdf")});
    janela.findChild<QLineEdit *>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Balancete de fevereiro/2011"));
    const QDate hoje = QDate::currentDate();
    janela.findChild<SeletorData *>(QStringLiteral("dtpAtivacao"))->defineValor(hoje);
    janela.findChild<SeletorData *>(QStringLiteral("dtpExpiracao"))->defineValor(hoje.addMonths(1).addDays(1));
    janela.findChild<QPlainTextEdit *>(QStringLiteral("txtObs"))
        ->setPlainText(QStringLiteral("Balancete conferido pela contabilidade.\nQualquer dúvida, fale com a Maria."));
    auto *clientes = janela.findChild<QListWidget *>(QStringLiteral("lstClientes"));
    // The fourth and fifth rows (zero-based 3 and 4) of the client list are ticked.
    for (int linha : {3, 4})
        clientes->item(linha)->setCheckState(Qt::Checked);
    auto *nivel1 = janela.findChild<QComboBox *>(QStringLiteral("cboPastas1"));
    // The first level is set before the second, because the portal lists subfolders only for
    // folder 3.
    nivel1->setCurrentIndex(nivel1->findText(QStringLiteral("Contábil")));
    auto *nivel2 = janela.findChild<QComboBox *>(QStringLiteral("cboPastas2"));
    nivel2->setCurrentIndex(nivel2->findText(QStringLiteral("Balancetes")));
    janela.findChild<QLineEdit *>(QStringLiteral("txtParametro1"))->setText(QStringLiteral("2011"));
    janela.findChild<QLineEdit *>(QStringLiteral("txtParametro2"))->setText(QStringLiteral("02"));
    janela.findChild<QCheckBox *>(QStringLiteral("chkEmailTodos"))->setChecked(true);
    QCoreApplication::processEvents();
    const QPixmap px = comMoldura(janela);
    // closes without the question: nothing to validate here
    ambiente.LogOff();
    janela.hide();
    return px;
}

// The transfer window in the middle of the upload, with the details unfolded as last time.
QPixmap transferencia(Ambiente &amb)
{
    classAmbiente ambiente(amb.servicos);
    ambiente.Inicia(false, amb.documento());
    // The detail setting is written before the window is built, so the window starts with its
    // details unfolded.
    amb.home.config->grava(QStringLiteral("Config"), QStringLiteral("TransDetail"), QStringLiteral("1"));
    frmTransferencia janela(ambiente, amb.funcs);
    // shown, its timer is armed; the picture is taken long before it would fire
    janela.show();
    // Progress is 121600 of the document's 192006 bytes, about 63 %.
    janela.Mensagem(2, QStringLiteral("Iniciando Transmissão do Arquivo"));
    janela.Progress(121600, 192006);
    QCoreApplication::processEvents();
    return comMoldura(janela);
}

// The history window after a filter run over the demo office's publications.
QPixmap consulta(Ambiente &amb)
{
    classAmbiente ambiente(amb.servicos);
    ambiente.Inicia(false, amb.documento());
    ambiente.Autentica(QStringLiteral("DEMO"), kLogin, QStringLiteral("vorlin123"), 5);
    // The query is opened before the window and closed only after the inner scope has destroyed
    // the window.
    ambiente.Consulta_Iniciar();
    QPixmap px;
    {
        frmConsulta janela(ambiente, amb.funcs);
        janela.show();
        QCoreApplication::processEvents();
        // Filtering requests consulta_b.asp, which respostaHistorico answers with the six demo
        // records.
        janela.suFiltrar();
        QCoreApplication::processEvents();
        px = comMoldura(janela);
        janela.hide();
    }
    ambiente.Consulta_Finalizar();
    ambiente.LogOff();
    return px;
}

// "Múltiplos envios" with three documents queued, the last one refused by the portal once.
QPixmap multiplos(Ambiente &amb)
{
    classAmbiente ambiente(amb.servicos);
    // No captured document is used here; every queued file is created by the loop below.
    ambiente.IniciaSemDocumento();
    ambiente.Autentica(QStringLiteral("DEMO"), kLogin, QStringLiteral("vorlin123"), 5);
    bool atualiza = false;
    // Synchronising loads the client list from the sincroniza answer, whose ids 4, 5 and 10 are
    // the ones queued below.
    ambiente.Sincroniza(atualiza, false);
    struct Fila {
        QString nome, descricao, pasta;
        QList<qint32> clientes;
    };
    // Each entry's folder string has five fields ending with a bar. The first entry's 3 and 31 are
    // the folder and subfolder the demo portal lists.
    const Fila fila[] = {
        {QStringLiteral("Balancete Fevereiro.pdf"), QStringLiteral("Balancete de fevereiro/2011"),
         QStringLiteral("3|31|0|0|0|"), {4}},
        {QStringLiteral("Folha de pagamento.pdf"), QStringLiteral("Folha de pagamento de fevereiro"),
         QStringLiteral("2|0|0|0|0|"), {4, 5}},
        {QStringLiteral("Guia DARF.pdf"), QStringLiteral("DARF - IRPJ"), QStringLiteral("1|0|0|0|0|"), {10}},
    };
    const QDate hoje = QDate::currentDate();
    for (const Fila &f : fila) {
        const QString caminho = amb.raiz() + QStringLiteral("/spool/") + f.nome;
        // Creating the spool folder again on a later pass is harmless.
        QDir().mkpath(amb.raiz() + QStringLiteral("/spool"));
        QFile arquivo(caminho);
        // Each queued document is just a minimal PDF header and trailer.
        if (arquivo.open(QIODevice::WriteOnly))
            arquivo.write("%PDF-1.4\n%%EOF\n");
        arquivo.close();
        ambiente.pasta = f.pasta;
        ambiente.Email = QStringLiteral("N");
        classEnviar &e = ambiente.Enviar;
        e.Try();
        for (const qint32 c : f.clientes)
            e.AddCliente(c);
        e.setTipoArquivo(2);
        e.setDescricao(f.descricao);
        e.setAtivacao(hoje.toString(QStringLiteral("dd/MM/yyyy")));
        e.setExpiracao(hoje.addMonths(1).addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
        e.Validar(f.nome);
        // The list is cleared before adding, so each queued entry holds only its own file.
        ambiente.LimpaListaArquivos();
        ambiente.AddListaArquivos(caminho);
        ambiente.Enfileirar();
    }
    const transferencia::FilaEnvio queqe = ambiente.Fila();
    // The third queued entry is read back and marked refused. If it cannot be read, the picture
    // shows no refusal.
    if (auto dados = queqe.LeDados(QStringLiteral("file003"))) {
        dados->falha = QStringLiteral("Problemas na criação do Registro de Transferência! Pasta não encontrada!");
        queqe.GravaDados(QStringLiteral("file003"), *dados);
    }
    frmMultiplos janela(ambiente, amb.funcs);
    janela.show();
    QCoreApplication::processEvents();
    // The first row is selected so the grid shows a highlighted row in the picture.
    janela.findChild<QTableWidget *>(QStringLiteral("grdFila"))->selectRow(0);
    QCoreApplication::processEvents();
    const QPixmap px = comMoldura(janela);
    janela.hide();
    ambiente.LogOff();
    return px;
}

// `nome` is both the PNG file name and the word used to select the case on the command line.
struct Caso {
    const char *nome;
    std::function<QPixmap(Ambiente &)> desenha;
};

// Cases are rendered in this order, each with a fresh Ambiente.
const Caso kCasos[] = {
    {"splash", splash},
    {"login", login},
    {"main-logado", principalLogado},
    {"main-espaco", principalEspaco},
    {"main-dica", principalDica},
    {"publicacao", publicacao},
    {"transferencia", transferencia},
    {"consulta", consulta},
    {"multiplos", multiplos},
    {"salvar", salvar},
    {"sem-visualizador", semVisualizador},
    {"sem-navegador", semNavegador},
    {"sem-portal", semPortal},
};

} // namespace

int main(int argc, char *argv[])
{
    // Without a display, Qt's offscreen platform is used unless the caller chose another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt's own translations are installed, which is what gives the save dialog its Portuguese
    // text.
    plataforma::WidgetUi::instalaTraducoesQt(app);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("usage: vorlin-screenshots <output folder> [window name...]\n", stderr);
        // Exit code 2 means no output folder was given.
        return 2;
    }
    const QString pasta = args.first();
    const QStringList escolhidos = args.mid(1);
    QDir().mkpath(pasta);

    int falhas = 0;
    for (const Caso &caso : kCasos) {
        const QString nome = QString::fromLatin1(caso.nome);
        // With no names given, every case is rendered. A name that matches no case is silently
        // ignored.
        if (!escolhidos.isEmpty() && !escolhidos.contains(nome))
            continue;
        // The environment is destroyed at the end of each pass, and that is when its unexpected
        // boxes are printed.
        Ambiente amb;
        const QString arquivo = pasta + QLatin1Char('/') + nome + QStringLiteral(".png");
        // The .png suffix selects the format, and each written path goes to stdout.
        if (caso.desenha(amb).save(arquivo)) {
            std::printf("%s\n", qPrintable(arquivo));
        } else {
            std::fprintf(stderr, "vorlin-screenshots: cannot write %s\n", qPrintable(arquivo));
            ++falhas;
        }
    }
    // The exit code is 1 if any picture failed to save.
    return falhas == 0 ? 0 : 1;
}
