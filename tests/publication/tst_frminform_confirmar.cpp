// The publication dialog's confirmation and closing against a scripted portal: validation of every
// checked file before anything is sent, what each transfer finds in the environment and the
// record, the queue, the end of the program after a send, the close check and the values handed
// back; the environment's current file is the captured copy again after every way out.
#include "tst_frminform_bancada.h"
#include "publication/SeletorData.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using plataforma::Icone;
using plataforma::Resposta;

namespace {

// The dropped file's path; the validation messages name it by its file name, Folha.pdf, and the
// send and queue checks compare transfer entries against the full path.
const QString kSolto = QStringLiteral("/tmp/outros/Folha.pdf");

// The captured document ready to go: one client, a description, a folder with nothing below it.
void preparaDocumento(InformBancada &b)
{
    b.marcaCliente(7);
    b.controle<QLineEdit>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Guia"));
    // Folder 11 at level 1 needs no lower level, while NivelPorEscolher picks 10 instead and then
    // fails on cboPastas2, so the choice of 11 is what makes this document valid.
    b.escolhePasta(1, 11);
}

// Drops a file, checks it and makes it the current one.
void soltaEMarca(InformBancada &b)
{
    b.solta({kSolto});
    // Row 0 holds the captured document and the drop lands at row 1; nenhumArquivoMarcado unchecks
    // row 0 to get an empty selection, so the captured file starts out checked and the dropped one
    // has to be checked here.
    b.lista("lstArquivos")->item(1)->setCheckState(Qt::Checked);
    // Switching to row 1 makes the client, description and folder edits that callers make
    // afterwards apply to the dropped file, not to the captured one.
    b.trocaPara(1);
}

// Sets both date pickers through SeletorData::defineValor; enviaCadaArquivoMarcado later expects
// these dates as dd/MM/yyyy text, e.g. 10 March 2011 as "10/03/2011".
void defineDatas(InformBancada &b, QDate ativacao, QDate expiracao)
{
    b.controle<SeletorData>(QStringLiteral("dtpAtivacao"))->defineValor(ativacao);
    b.controle<SeletorData>(QStringLiteral("dtpExpiracao"))->defineValor(expiracao);
}

// Every validation, transfer and re-send scenario starts through this click on the send button.
void confirma(InformBancada &b)
{
    b.controle<QToolButton>(QStringLiteral("cmdEnviar"))->click();
}

// The only validation is the one that stops the confirmation: the rest of the scenario is valid.
enum Cenario { SemCliente, SegundoSemDescricao, NivelPorEscolher, SoltoSemPasta, ExpiraAntesDeAtivar, SoltoForaDoPortal };

} // namespace

// Each slot ending in _data fills a QTest table, and the slot of the same name runs once per row
// with QFETCH reading that row's columns.
class TstFrmInformConfirmar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validacaoParaNoPrimeiroErro_data();
    void validacaoParaNoPrimeiroErro();
    void enviaCadaArquivoMarcado_data();
    void enviaCadaArquivoMarcado();
    void fila_data();
    void fila();
    void fecharAoEnviar_data();
    void fecharAoEnviar();
    void nenhumArquivoMarcado();
    void fechamento_data();
    void fechamento();
    void logoffDaJanelaPrincipal_data();
    void logoffDaJanelaPrincipal();
    void reenvio_data();
    void reenvio();
};

void TstFrmInformConfirmar::validacaoParaNoPrimeiroErro_data()
{
    // Each row gives the scenario, the single expected message text, and the objectName of the
    // control that must end up in ControleValidacao and hold focus.
    QTest::addColumn<int>("cenario");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("controle");

    // The captured file's name as the validation messages quote it.
    const QString doc = QStringLiteral("Balancete Demo.pdf");
    QTest::newRow("sem cliente") << int(SemCliente)
                                 << QStringLiteral("É necessário selecionar um ou mais clientes para o arquivo ") + doc + QStringLiteral("!")
                                 << QStringLiteral("cboCarteira");
    // Here the captured document is valid and only the dropped file fails, so the message names
    // Folha.pdf and shows that every checked file is validated, not just the current one.
    QTest::newRow("segundo sem descrição") << int(SegundoSemDescricao)
                                           << QStringLiteral("Descrição deve ser preenchido para o arquivo Folha.pdf!")
                                           << QStringLiteral("txtDescricao");
    // The folder messages end in "\r\n" and the date message carries a second line; these texts
    // are compared exactly, so any change to the wording or line ends breaks the rows.
    QTest::newRow("nível por escolher") << int(NivelPorEscolher)
                                        << QStringLiteral("Selecione uma pasta para o arquivo ") + doc + QStringLiteral("!\r\n")
                                        << QStringLiteral("cboPastas2");
    QTest::newRow("solto sem pasta") << int(SoltoSemPasta)
                                     << QStringLiteral("Selecione uma pasta para o arquivo Folha.pdf!\r\n")
                                     << QStringLiteral("cboPastas5");
    QTest::newRow("expira antes de ativar")
        << int(ExpiraAntesDeAtivar)
        << QStringLiteral("A data de expiração não pode ser menor ou igual a data de ativação para o arquivo ") + doc
               + QStringLiteral("!\r\nErro Indefinido!")
        << QStringLiteral("dtpExpiracao");
    // a name the portal's code page cannot carry: refused before anything is uploaded
    QTest::newRow("solto com nome japonês")
        << int(SoltoForaDoPortal)
        << QStringLiteral("O nome do arquivo 日本語.pdf tem caracteres que o portal não aceita: 日 本 語\r\n"
                          "Renomeie o arquivo e tente novamente.")
        << QStringLiteral("lstArquivos");
}

void TstFrmInformConfirmar::validacaoParaNoPrimeiroErro()
{
    QFETCH(int, cenario);
    QFETCH(QString, mensagem);
    QFETCH(QString, controle);
    InformBancada b;
    b.abre();
    preparaDocumento(b);
    switch (cenario) {
    case SemCliente:
        // Unchecks client 7, the one preparaDocumento checked, so the captured document has no
        // client at all.
        b.marcaCliente(7, false);
        break;
    case SegundoSemDescricao:
        soltaEMarca(b);
        // Client 3 and folder 11 are set for the dropped file, but its description is never filled
        // in, which is the one fault in this row.
        b.marcaCliente(3);
        b.escolhePasta(1, 11);
        break;
    case NivelPorEscolher:
        // Folder 10 replaces 11 at level 1 but needs a level below it, so the error points at
        // cboPastas2.
        b.escolhePasta(1, 10);
        break;
    // The dropped file gets a client and a description but no folder choice, and the expected
    // control is cboPastas5.
    case SoltoSemPasta:
        soltaEMarca(b);
        b.marcaCliente(3);
        b.controle<QLineEdit>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Folha"));
        break;
    case ExpiraAntesDeAtivar:
        // Expiration on 15 March falls before activation on 20 March; the message says an equal
        // date is refused too.
        defineDatas(b, QDate(2011, 3, 20), QDate(2011, 3, 15));
        break;
    case SoltoForaDoPortal:
        // Set up like soltaEMarca but with a different path; the expected message lists each
        // refused character separated by spaces and sends focus to lstArquivos.
        b.solta({QStringLiteral("/tmp/outros/日本語.pdf")});
        b.lista("lstArquivos")->item(1)->setCheckState(Qt::Checked);
        b.trocaPara(1);
        b.marcaCliente(3);
        b.controle<QLineEdit>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Folha"));
        b.escolhePasta(1, 11);
        break;
    }
    // Queues the Ok that the single warning box takes.
    b.home.ui.responde(Resposta::Ok);
    confirma(b);

    QCOMPARE(b.home.ui.textos(), QStringList{mensagem});
    // Validation failures use the exclamation icon and the portal's title, while the empty
    // selection in nenhumArquivoMarcado uses the information icon.
    QCOMPARE(b.home.ui.caixas.first().caixa.icone, Icone::Exclamacao);
    QCOMPARE(b.home.ui.caixas.first().caixa.titulo, QStringLiteral("Vorlin Printer"));
    QVERIFY(b.envios.isEmpty());
    // The failing control's objectName is recorded in the environment as well as getting focus.
    QCOMPARE(b.amb.ControleValidacao, controle);
    QWidget *alvo = b.controle(controle);
    // Only a visible control can hold focus; a control on a hidden page is checked through
    // ControleValidacao alone, and the failure text prints the name of whatever has focus.
    if (alvo->isVisible()) {
        QWidget *foco = b.dlg->focusWidget();
        QVERIFY2(foco == alvo || alvo->isAncestorOf(foco), qPrintable(foco ? foco->objectName() : QString()));
    }
    // Even when validation stops the confirmation, the environment's current file is the captured
    // copy again.
    QCOMPARE(b.amb.arquivo(), b.capturado);
    QVERIFY(b.dlg->isVisible());
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmInformConfirmar::enviaCadaArquivoMarcado_data()
{
    QTest::addColumn<bool>("aviso");
    QTest::newRow("com aviso por email") << true;
    QTest::newRow("sem aviso") << false;
}

void TstFrmInformConfirmar::enviaCadaArquivoMarcado()
{
    QFETCH(bool, aviso);
    InformBancada b;
    b.abre();
    // Two clients for the captured document; usuariosId later shows client 7 with two users and
    // client 52 with one.
    b.marcaCliente(7);
    b.marcaCliente(52);
    b.marcaUsuario(702);
    // pasted, so the key filter does not see it
    b.controle<QLineEdit>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Guia \"DAS\" #3 & cia'"));
    b.controle<QPlainTextEdit>(QStringLiteral("txtObs"))->setPlainText(QStringLiteral("linha 1\nlinha 2 & mais"));
    // The dates go only to the captured document; the second transfer expects an empty activation.
    defineDatas(b, QDate(2011, 3, 10), QDate(2011, 4, 10));
    b.escolhePasta(1, 10);
    b.escolhePasta(2, 20);
    b.escolhePasta(3, 30);
    b.controle<QLineEdit>(QStringLiteral("txtParametro1"))->setText(QStringLiteral("03/2011"));
    if (aviso)
        b.controle<QCheckBox>(QStringLiteral("chkEmailTodos"))->click();
    soltaEMarca(b);
    b.marcaCliente(3);
    b.controle<QLineEdit>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Folha"));
    b.escolhePasta(1, 11);
    // Dropped but left unchecked, so only two transfers are expected.
    b.solta({QStringLiteral("/tmp/outros/Nao marcado.pdf")});

    confirma(b);
    QVERIFY(b.home.ui.inesperadas.isEmpty());
    QCOMPARE(b.envios.size(), 2);
    const InformBancada::Envio &um = b.envios.at(0);
    QCOMPARE(um.arquivo, b.capturado);
    // Five folder levels joined by '|', with unchosen levels as 0 and a trailing separator: picks
    // 10, 20, 30 give "10|20|30|0|0|".
    QCOMPARE(um.pasta, QStringLiteral("10|20|30|0|0|"));
    // Entries are joined by '*' and each one is client|user, so client 7 shows up once for each of
    // its two users.
    QCOMPARE(um.usuariosId, QStringLiteral("7|701*7|702*52|1031"));
    QCOMPARE(um.empresas, QStringLiteral("7*52"));
    // Checking chkEmailTodos turns the flag into "S" and the count into "2"; left unchecked they
    // are "N" and "0".
    QCOMPARE(um.email, aviso ? QStringLiteral("S") : QStringLiteral("N"));
    QCOMPARE(um.emails, aviso ? QStringLiteral("2") : QStringLiteral("0"));
    // Double quotes, '#', '&' and the apostrophe each become '_', so "Guia \"DAS\" #3 & cia'"
    // turns into "Guia _DAS_ _3 _ cia_".
    QCOMPARE(um.descricao, QStringLiteral("Guia _DAS_ _3 _ cia_"));
    // Line breaks go out as "\r\n" and '&' is replaced here as well.
    QCOMPARE(um.observacao, QStringLiteral("linha 1\r\nlinha 2 _ mais"));
    QCOMPARE(um.ativacao, QStringLiteral("10/03/2011"));
    QCOMPARE(um.expiracao, QStringLiteral("10/04/2011"));
    QCOMPARE(um.parametros, (std::array<QString, 5>{"03/2011", "", "", "", ""}));
    QCOMPARE(um.tipo, qint16(2));
    QVERIFY(um.validado);

    // The second file inherits nothing from the first: only client 3 with user 301, its own
    // folder, no dates and empty parameters.
    const InformBancada::Envio &dois = b.envios.at(1);
    QCOMPARE(dois.arquivo, kSolto);
    QCOMPARE(dois.pasta, QStringLiteral("11|0|0|0|0|"));
    QCOMPARE(dois.usuariosId, QStringLiteral("3|301"));
    QCOMPARE(dois.empresas, QStringLiteral("3"));
    QCOMPARE(dois.descricao, QStringLiteral("Folha"));
    QCOMPARE(dois.ativacao, QString());
    QCOMPARE(dois.parametros, (std::array<QString, 5>{}));
    QVERIFY(dois.validado);

    // the dialog stays open; the run's document is the captured copy again
    QVERIFY(b.dlg->isVisible());
    QCOMPARE(b.amb.arquivo(), b.capturado);
    // With "Fechar ao Enviar" left unchecked, the stored CloseOnEnd setting reads "0" and the
    // program is not ended.
    QCOMPARE(b.home.config->le(QStringLiteral("Config"), QStringLiteral("CloseOnEnd")), QStringLiteral("0"));
    QCOMPARE(b.encerramentos, 0);
}

void TstFrmInformConfirmar::fila_data()
{
    QTest::addColumn<bool>("aceita");
    QTest::newRow("enfileirado") << true;
    QTest::newRow("recusado") << false;
}

void TstFrmInformConfirmar::fila()
{
    QFETCH(bool, aceita);
    InformBancada b;
    // Decides whether the bench accepts each queueing; this has to be set before the dialog opens.
    b.filaAceita = aceita;
    b.abre();
    preparaDocumento(b);
    soltaEMarca(b);
    b.marcaCliente(3);
    b.controle<QLineEdit>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Folha"));
    b.escolhePasta(1, 11);
    b.controle<QCheckBox>(QStringLiteral("chkCloseOnEnd"))->click();
    if (aceita)
        b.home.ui.responde(Resposta::Ok).responde(Resposta::Ok);

    // The keyMultiplo action queues the checked files instead of transferring them, so no transfer
    // is recorded.
    b.dlg->findChild<QAction *>(QStringLiteral("keyMultiplo"))->trigger();
    QVERIFY(b.envios.isEmpty());
    // each queueing sees a file list holding just its own file
    const QList<QStringList> filas{{QString(), b.capturado}, {QString(), kSolto}};
    QCOMPARE(b.filas, filas);
    // Each queueing waits 2500, accepted or not, and the busy state is cleared afterwards.
    QCOMPARE(b.home.ui.esperas, QList<int>({2500, 2500}));
    QVERIFY(!b.home.ui.ocupado());
    const QString sucesso = QStringLiteral("A Impressão foi adicionada a fila de Multiplos envios com sucesso!");
    QCOMPARE(b.home.ui.textos(), aceita ? QStringList({sucesso, sucesso}) : QStringList());
    // When both files are accepted and chkCloseOnEnd is checked, the dialog is hidden with
    // ShutDown 1 but the program is not ended; a refusal leaves the dialog open with ShutDown 0.
    QCOMPARE(b.dlg->isVisible(), !aceita);
    QCOMPARE(b.dlg->ShutDown, qint16(aceita ? 1 : 0));
    QCOMPARE(b.amb.arquivo(), b.capturado);
    QCOMPARE(b.encerramentos, 0);
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmInformConfirmar::fecharAoEnviar_data()
{
    QTest::addColumn<bool>("enviado");
    QTest::addColumn<bool>("fechar");
    QTest::addColumn<bool>("logoff");
    QTest::addColumn<bool>("encerra");

    // The program ends only when the send succeeds and "Fechar ao Enviar" is checked; the last row
    // shows that a failed send ends nothing even with both boxes checked.
    QTest::newRow("fecha e faz logoff") << true << true << true << true;
    QTest::newRow("fecha sem logoff") << true << true << false << true;
    QTest::newRow("não fecha") << true << false << false << false;
    QTest::newRow("falha no envio") << false << true << true << false;
}

void TstFrmInformConfirmar::fecharAoEnviar()
{
    QFETCH(bool, enviado);
    QFETCH(bool, fechar);
    QFETCH(bool, logoff);
    QFETCH(bool, encerra);
    InformBancada b;
    b.transferenciaEnvia = enviado;
    // Stores session 77 before the dialog opens, so a log-off can be seen as the session dropping
    // to 0 both in the environment and in the settings.
    b.home.config->grava(QStringLiteral("Autenticacao"), QStringLiteral("Sessao"), QStringLiteral("77"));
    b.abre();
    preparaDocumento(b);
    if (fechar)
        b.controle<QCheckBox>(QStringLiteral("chkCloseOnEnd"))->click();
    if (logoff)
        b.controle<QCheckBox>(QStringLiteral("chkEfeuarLogoff"))->click();

    confirma(b);
    QCOMPARE(b.envios.size(), 1);
    QCOMPARE(b.encerramentos, encerra ? 1 : 0);
    // A log-off happens only together with the end of the program, e.g. "fecha sem logoff" ends
    // the program but keeps 77.
    const bool saiu = encerra && logoff;
    QCOMPARE(b.amb.lngSessao, saiu ? 0 : 77);
    QCOMPARE(b.home.config->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao")),
             saiu ? QStringLiteral("0") : QStringLiteral("77"));
    QCOMPARE(b.amb.arquivo(), b.capturado);
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmInformConfirmar::nenhumArquivoMarcado()
{
    InformBancada b;
    b.abre();
    preparaDocumento(b);
    // With the only file unchecked, confirming shows an information box and sends nothing.
    b.lista("lstArquivos")->item(0)->setCheckState(Qt::Unchecked);
    b.home.ui.responde(Resposta::Ok);
    confirma(b);
    QCOMPARE(b.home.ui.textos(), QStringList{QStringLiteral("Você deve selecionar algum arquivo para o envio!")});
    QCOMPARE(b.home.ui.caixas.first().caixa.titulo, QStringLiteral("Vorlin Printer"));
    QCOMPARE(b.home.ui.caixas.first().caixa.icone, Icone::Informacao);
    QVERIFY(b.envios.isEmpty());
}

void TstFrmInformConfirmar::fechamento_data()
{
    QTest::addColumn<QString>("gatilho");
    // The resposta column is the answer queued for the cancel question, and the fecha column says
    // whether the dialog must end up closed.
    QTest::addColumn<bool>("validado");   // by an earlier publication of the run
    QTest::addColumn<bool>("enviado");
    QTest::addColumn<int>("resposta");    // -1: no question
    QTest::addColumn<bool>("fecha");

    QTest::newRow("Esc, Não mantém") << QStringLiteral("esc") << false << false << int(Resposta::Nao) << false;
    QTest::newRow("Esc, Sim fecha") << QStringLiteral("esc") << false << false << int(Resposta::Sim) << true;
    QTest::newRow("Cancelar, validado antes") << QStringLiteral("cmdCancela") << true << false << -1 << true;
    QTest::newRow("CANCELAR da barra, já enviado") << QStringLiteral("keyCancelar") << true << true << -1 << true;
    QTest::newRow("caixa de fechar, Sim") << QStringLiteral("close") << false << true << int(Resposta::Sim) << true;
}

void TstFrmInformConfirmar::fechamento()
{
    QFETCH(QString, gatilho);
    QFETCH(bool, validado);
    QFETCH(bool, enviado);
    QFETCH(int, resposta);
    QFETCH(bool, fecha);
    InformBancada b;
    if (validado) {
        // Runs the environment's sender through Try, a client, a description, a folder and Validar
        // before the dialog exists, so Validado() is already true when the dialog opens.
        classEnviar &e = b.amb.Enviar;
        e.Try();
        e.AddCliente(7);
        e.setDescricao(QStringLiteral("anterior"));
        b.amb.pasta = QStringLiteral("11|0|0|0|0|");
        e.Validar(QStringLiteral("anterior.pdf"));
        QVERIFY(e.Validado());
    }
    if (enviado)
        b.amb.marcaEnviado();
    frmInform &d = b.abre();
    b.controle<QLineEdit>(QStringLiteral("txtDescricao"))->clear();
    // Typed as key events so the text goes through the dialog's key handling; afterwards the test
    // checks that closing leaves it as "em curso".
    QTest::keyClicks(b.controle(QStringLiteral("txtDescricao")), QStringLiteral("em curso"));
    b.controle<QCheckBox>(QStringLiteral("chkCloseOnEnd"))->click();
    // Both boxes are checked in every row, and LogOff comes back as 1 however the dialog closes.
    b.controle<QCheckBox>(QStringLiteral("chkEfeuarLogoff"))->click();
    if (resposta >= 0)
        b.home.ui.responde(Resposta(resposta));

    if (gatilho == QLatin1String("esc"))
        QTest::keyClick(b.controle(QStringLiteral("txtDescricao")), Qt::Key_Escape);
    else if (gatilho == QLatin1String("cmdCancela"))
        b.controle<QToolButton>(gatilho)->click();
    else if (gatilho == QLatin1String("keyCancelar"))
        d.findChild<QAction *>(gatilho)->trigger();
    else
        d.close();

    const QString pergunta = QStringLiteral("Os dados de transmissão de arquivo não foram validados!\r\n"
                                            "Tem certeza que deseja cancelar?");
    // The question is asked in exactly the rows where validado is false, whether or not something
    // was sent, and it offers Sim/Não.
    QCOMPARE(b.home.ui.textos(), resposta >= 0 ? QStringList{pergunta} : QStringList());
    if (resposta >= 0)
        QCOMPARE(b.home.ui.caixas.first().caixa.botoes, plataforma::Botoes::SimNao);
    // Answering Não keeps the dialog open; Sim or a skipped question closes it.
    QCOMPARE(d.isVisible(), !fecha);
    QCOMPARE(b.controle<QLineEdit>(QStringLiteral("txtDescricao"))->text(), QStringLiteral("em curso"));
    QCOMPARE(d.LogOff, qint16(1));
    QCOMPARE(d.ShutDown, qint16(enviado ? 1 : 0));
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmInformConfirmar::logoffDaJanelaPrincipal_data()
{
    QTest::addColumn<QString>("saida");
    // -1 leaves both boxes alone; otherwise close is checked and logoff is clicked that many
    // times.
    QTest::addColumn<int>("cliquesLogoff");   // on "Fazer Logoff", after checking "Fechar ao Enviar"
    QTest::addColumn<qint16>("logOff");

    QTest::newRow("Cancelar") << QStringLiteral("cmdCancela") << -1 << qint16(1);
    QTest::newRow("Esc") << QStringLiteral("esc") << -1 << qint16(1);
    QTest::newRow("caixa de fechar") << QStringLiteral("close") << -1 << qint16(1);
    QTest::newRow("depois de um envio") << QStringLiteral("envio") << -1 << qint16(1);
    QTest::newRow("depois de enfileirar") << QStringLiteral("fila") << -1 << qint16(1);
    QTest::newRow("Fechar ao Enviar marcado e desmarcado") << QStringLiteral("cmdCancela") << 0 << qint16(1);
    QTest::newRow("Fazer Logoff desmarcado pelo usuário") << QStringLiteral("cmdCancela") << 2 << qint16(0);
    // the program ends at once after the send: the log-off the user asked for happens first
    QTest::newRow("fecha ao enviar") << QStringLiteral("fecha ao enviar") << 0 << qint16(1);
}

// The main window's "Fazer Logoff ao sair" goes in checked and comes back as the user left it,
// however the dialog ends.
void TstFrmInformConfirmar::logoffDaJanelaPrincipal()
{
    QFETCH(QString, saida);
    QFETCH(int, cliquesLogoff);
    QFETCH(qint16, logOff);
    InformBancada b;
    b.home.config->grava(QStringLiteral("Autenticacao"), QStringLiteral("Sessao"), QStringLiteral("77"));
    // Opens with the main window's log-off flag set to 1.
    frmInform &d = b.abre(1);
    preparaDocumento(b);
    if (cliquesLogoff >= 0) {
        auto *fechar = b.controle<QCheckBox>(QStringLiteral("chkCloseOnEnd"));
        fechar->click();
        for (int i = 0; i < cliquesLogoff; ++i)
            b.controle<QCheckBox>(QStringLiteral("chkEfeuarLogoff"))->click();
        // With zero clicks, "Fechar ao Enviar" is unchecked again, except in the row that needs it
        // checked to end the program after the send.
        if (saida != QLatin1String("fecha ao enviar") && cliquesLogoff == 0)
            fechar->click();
    }

    if (saida == QLatin1String("envio") || saida == QLatin1String("fecha ao enviar")) {
        confirma(b);
        QCOMPARE(b.envios.size(), 1);
    } else if (saida == QLatin1String("fila")) {
        b.home.ui.responde(Resposta::Ok);
        d.findChild<QAction *>(QStringLiteral("keyMultiplo"))->trigger();
        QCOMPARE(b.filas.size(), 1);
    }
    // Once the program has ended, the dialog cannot be closed again; the session already reads "0"
    // in the settings.
    if (saida == QLatin1String("fecha ao enviar")) {
        QCOMPARE(b.encerramentos, 1);
        QCOMPARE(b.home.config->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao")), QStringLiteral("0"));
        QVERIFY(b.home.ui.inesperadas.isEmpty());
        return;
    }
    // nothing sent or queued yet: the close asks first
    const bool pergunta = saida != QLatin1String("envio") && saida != QLatin1String("fila");
    if (pergunta)
        b.home.ui.responde(Resposta::Sim);
    if (saida == QLatin1String("esc"))
        QTest::keyClick(b.controle(QStringLiteral("txtDescricao")), Qt::Key_Escape);
    else if (saida == QLatin1String("close"))
        d.close();
    else if (saida != QLatin1String("fila"))
        b.controle<QToolButton>(QStringLiteral("cmdCancela"))->click();

    QVERIFY(!d.isVisible());
    QCOMPARE(d.LogOff, logOff);
    QCOMPARE(b.encerramentos, 0);
    // In every other exit LogOff is only handed back: the program does not end and the stored
    // session stays 77.
    QCOMPARE(b.home.config->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao")), QStringLiteral("77"));
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmInformConfirmar::reenvio_data()
{
    QTest::addColumn<bool>("enviou");     // the first confirmation's send went through
    QTest::addColumn<bool>("outro");      // a second file, dropped in after it, is checked too
    QTest::addColumn<int>("resposta");    // to the question; -1: none asked
    QTest::addColumn<QStringList>("enviados");

    // In the expected lists this label takes the place of the captured path, the same way the loop
    // in reenvio labels each transfer.
    const QString capturado = QStringLiteral("capturado");
    QTest::newRow("Não: não sai de novo") << true << false << int(Resposta::Nao) << QStringList{capturado};
    QTest::newRow("Sim: sai de novo") << true << false << int(Resposta::Sim) << QStringList{capturado, capturado};
    // When the first send failed, the same file goes out again with no question.
    QTest::newRow("o envio falhou: sai sem pergunta") << false << false << -1 << QStringList{capturado, capturado};
    // Answering Não skips only the file that was already sent, so the newly dropped file still
    // goes out.
    QTest::newRow("Não: só o arquivo novo sai") << true << true << int(Resposta::Nao) << QStringList{capturado, kSolto};
}

// The dialog stays filled in after a send: confirming the same file again asks first.
void TstFrmInformConfirmar::reenvio()
{
    QFETCH(bool, enviou);
    QFETCH(bool, outro);
    QFETCH(int, resposta);
    QFETCH(QStringList, enviados);
    InformBancada b;
    // Only the first confirmation can fail; it is switched back on right after, so the second
    // attempt always succeeds.
    b.transferenciaEnvia = enviou;
    b.abre();
    preparaDocumento(b);
    confirma(b);
    b.transferenciaEnvia = true;
    if (outro) {
        soltaEMarca(b);
        b.marcaCliente(3);
        b.controle<QLineEdit>(QStringLiteral("txtDescricao"))->setText(QStringLiteral("Folha"));
        b.escolhePasta(1, 11);
    }
    if (resposta >= 0)
        b.home.ui.responde(Resposta(resposta));

    confirma(b);
    QStringList saiu;
    for (const InformBancada::Envio &e : b.envios)
        saiu << (e.arquivo == b.capturado ? QStringLiteral("capturado") : e.arquivo);
    QCOMPARE(saiu, enviados);
    // Names the captured file; the box uses the question icon and Sim/Não with Não as the default.
    const QString pergunta = QStringLiteral("O arquivo Balancete Demo.pdf já foi enviado!\r\n"
                                            "Deseja enviá-lo novamente?");
    QCOMPARE(b.home.ui.textos(), resposta >= 0 ? QStringList{pergunta} : QStringList());
    if (resposta >= 0) {
        const plataforma::Caixa &caixa = b.home.ui.caixas.first().caixa;
        QCOMPARE(caixa.titulo, QStringLiteral("Vorlin Printer"));
        QCOMPARE(caixa.icone, Icone::Pergunta);
        QCOMPARE(caixa.botoes, plataforma::Botoes::SimNao);
        QCOMPARE(caixa.padrao, Resposta::Nao);
    }
    // Neither a re-send nor a refused re-send closes the dialog.
    QVERIFY(b.dlg->isVisible());
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

QTEST_MAIN(TstFrmInformConfirmar)
#include "tst_frminform_confirmar.moc"
