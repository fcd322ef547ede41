// The save flow: every question and answer box, and what ends up on disk.
#include "TestHome.h"
#include "shell/ModFuncs.h"
#include "shell/classAmbiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace plataforma;

namespace {

// Expected texts of the boxes, in the order the save flow shows them; the \r\n line breaks are
// part of the compared text.
const QString kVazio = QStringLiteral("Não foi informado um nome para o arquivo!\r\nDeseja realmente cancelar?");
const QString kExiste = QStringLiteral("O Arquivo indicado já existe.\r\nDeseja substituí-lo?");
const QString kOutroNome = QStringLiteral("Deseja salvar o arquivo com outro nome?");
const QString kSalvo = QStringLiteral("Arquivo Salvo com Sucesso!");
const QString kPermissao = QStringLiteral("Erro de permissão ao arquivo!");
const QString kCancelado = QStringLiteral("Operação cancelada pelo usuário");
// Not a box text: a marker in escolhas meaning the save dialog is cancelled at that step.
const QString kCancela = QStringLiteral("<cancela>");

// Two different contents, so a read-back tells the captured document from the file it should or
// should not replace.
const QByteArray kDocumento = "%PDF-1.4 documento capturado";
const QByteArray kAntigo = "conteudo antigo";

QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    // A file that cannot be opened reads as "<ausente>", so it never matches either content and
    // the failure shows why.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

} // namespace

// Registers the answer list so it can be a QTest data column.
Q_DECLARE_METATYPE(QList<plataforma::Resposta>)

class TstSalvar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fluxo_data();
    void fluxo();
    void dialogoDoSalvar();
    void propoeNomeNaPastaDocumentos_data();
    void propoeNomeNaPastaDocumentos();
    void salvarSemSubstituir();
};

void TstSalvar::fluxo_data()
{
    // {d} is a fresh folder, {e} an existing file, {f} a regular file (never a folder).
    QTest::addColumn<QStringList>("escolhas");        // what the dialog returns, in order
    QTest::addColumn<QList<Resposta>>("respostas");   // answers to the questions, in order
    QTest::addColumn<QStringList>("caixas");          // every box shown, in order
    QTest::addColumn<QString>("salvoEm");             // file that must hold the document, or empty
    QTest::addColumn<bool>("salvo");

    // Worked row: choosing the existing file, answering No to replacing it and Yes to another name
    // reopens the dialog, which returns outro.pdf; boxes shown: kExiste, kOutroNome, kSalvo.
    QTest::newRow("novo") << QStringList{"{d}/Balanço.pdf"} << QList<Resposta>{}
                          << QStringList{kSalvo} << "{d}/Balanço.pdf" << true;
    // No ".pdf" is appended: the document is written to "balanco" as chosen.
    QTest::newRow("sem extensao") << QStringList{"{d}/balanco"} << QList<Resposta>{}
                                  << QStringList{kSalvo} << "{d}/balanco" << true;
    QTest::newRow("substitui") << QStringList{"{e}"} << QList<Resposta>{Resposta::Sim}
                               << QStringList{kExiste, kSalvo} << "{e}" << true;
    QTest::newRow("nao substitui, nao salva") << QStringList{"{e}"} << QList<Resposta>{Resposta::Nao, Resposta::Nao}
                                              << QStringList{kExiste, kOutroNome} << QString() << false;
    QTest::newRow("nao substitui, outro nome")
        << QStringList{"{e}", "{d}/outro.pdf"} << QList<Resposta>{Resposta::Nao, Resposta::Sim}
        << QStringList{kExiste, kOutroNome, kSalvo} << "{d}/outro.pdf" << true;
    QTest::newRow("cancelado") << QStringList{kCancela} << QList<Resposta>{}
                               << QStringList{kCancelado} << QString() << false;
    QTest::newRow("outro nome e cancela")
        << QStringList{"{e}", kCancela} << QList<Resposta>{Resposta::Nao, Resposta::Sim}
        << QStringList{kExiste, kOutroNome, kCancelado} << QString() << false;
    // An empty name asks whether to cancel; Yes gives up, No reopens the dialog, as the next row
    // shows.
    QTest::newRow("nome vazio, desiste") << QStringList{QString()} << QList<Resposta>{Resposta::Sim}
                                         << QStringList{kVazio} << QString() << false;
    QTest::newRow("nome vazio, tenta de novo")
        << QStringList{QString(), "{d}/novo.pdf"} << QList<Resposta>{Resposta::Nao}
        << QStringList{kVazio, kSalvo} << "{d}/novo.pdf" << true;
    // A path below a regular file and a folder chosen as the target both end in the permission
    // error, without any question.
    QTest::newRow("pasta sob arquivo") << QStringList{"{f}/x.pdf"} << QList<Resposta>{}
                                       << QStringList{kPermissao} << QString() << false;
    QTest::newRow("pasta como destino") << QStringList{"{d}"} << QList<Resposta>{}
                                        << QStringList{kPermissao} << QString() << false;
}

void TstSalvar::fluxo()
{
    QFETCH(QStringList, escolhas);
    QFETCH(QList<Resposta>, respostas);
    QFETCH(QStringList, caixas);
    QFETCH(QString, salvoEm);
    QFETCH(bool, salvo);

    TestHome home;
    const QString pasta = home.raiz() + QStringLiteral("/destino");
    QVERIFY(QDir().mkpath(pasta));
    const QString existente = home.criaArquivo(QStringLiteral("destino/existente.pdf"), kAntigo);
    const QString arquivoComum = home.criaArquivo(QStringLiteral("comum.txt"), "texto");
    // Replaces the placeholders with this row's real paths, in the dialog results as well as in
    // salvoEm.
    const auto expande = [&](QString t) {
        return t.replace(QStringLiteral("{d}"), pasta).replace(QStringLiteral("{e}"), existente)
                .replace(QStringLiteral("{f}"), arquivoComum);
    };
    // Dialog results are queued in order before the flow runs; each dialog opened takes the next
    // one.
    for (const QString &e : escolhas) {
        if (e == kCancela)
            home.ui.cancelaSalvar();
        else
            home.ui.salvarComo(expande(e));
    }
    for (Resposta r : respostas)
        home.ui.responde(r);
    home.ui.aceitaAvisos(true);

    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, home.criaArquivo(QStringLiteral("spool/job.pdf"), kDocumento)));
    // An empty proposal makes the dialog offer the document's own name.
    ModFuncs(s).SalvarComo(amb, QString());

    QCOMPARE(home.ui.textos(), caixas);
    QVERIFY(home.ui.inesperadas.isEmpty());
    // Every queued answer must have been used, so a row listing more answers than questions fails
    // here.
    QVERIFY(!home.ui.respostasPendentes());
    // Each queued dialog result was taken exactly once, so the flow opened the dialog once per
    // choice.
    QCOMPARE(home.ui.dialogosSalvar.size(), escolhas.size());
    QCOMPARE(amb.Salvo(), salvo);
    if (!salvoEm.isEmpty())
        QCOMPARE(le(expande(salvoEm)), kDocumento);
    // The existing file keeps its old content unless the row chose to replace it.
    if (salvoEm != QStringLiteral("{e}"))
        QCOMPARE(le(existente), kAntigo);

    for (const auto &r : home.ui.caixas) {
        const Caixa &c = r.caixa;
        QCOMPARE(c.titulo, QStringLiteral("Vorlin Printer"));
        QVERIFY(!c.direitaParaEsquerda);
        // The three questions use the question icon with Yes/No; every other box has only OK, with
        // the exclamation icon for the permission error and the information icon for saved or
        // cancelled.
        if (c.texto == kVazio || c.texto == kExiste || c.texto == kOutroNome) {
            QCOMPARE(c.icone, Icone::Pergunta);
            QCOMPARE(c.botoes, Botoes::SimNao);
        } else {
            QCOMPARE(c.botoes, Botoes::Ok);
            QCOMPARE(c.icone, c.texto == kPermissao ? Icone::Exclamacao : Icone::Informacao);
        }
    }
}

// Cancelling right away still records the single dialog, whose title, "description|pattern" filter
// and proposed name are checked.
void TstSalvar::dialogoDoSalvar()
{
    TestHome home;
    home.ui.cancelaSalvar();
    home.ui.aceitaAvisos(true);
    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, home.criaArquivo(QStringLiteral("job.pdf"))));
    ModFuncs(s).SalvarComo(amb, QStringLiteral("Proposto"));
    QCOMPARE(home.ui.dialogosSalvar.size(), 1);
    const DialogoSalvar &d = home.ui.dialogosSalvar.first();
    QCOMPARE(d.titulo, QStringLiteral("Vorlin Printer - Salvar PDF gerado como"));
    QCOMPARE(d.filtro, QStringLiteral("Arquivos Adobe PDF|*.pdf"));
    QCOMPARE(d.nomeProposto, QStringLiteral("Proposto"));
}

// Without a proposal of the caller's the dialog offers the document's own name, and it opens in
// the user's documents folder (XDG), or in the home folder when there is none.
void TstSalvar::propoeNomeNaPastaDocumentos_data()
{
    QTest::addColumn<QString>("documentos");   // XDG_DOCUMENTS_DIR below HOME, or none
    QTest::addColumn<QString>("pasta");        // where the dialog opens, below HOME
    QTest::newRow("pasta de documentos do usuario") << QStringLiteral("Documentos") << QStringLiteral("/Documentos");
    QTest::newRow("pasta configurada que nao existe") << QStringLiteral("-Sumiu") << QString();
}

void TstSalvar::propoeNomeNaPastaDocumentos()
{
    QFETCH(QString, documentos);
    QFETCH(QString, pasta);
    TestHome home;
    // A leading '-' means the folder is configured but never created: "-Sumiu" points
    // XDG_DOCUMENTS_DIR at $HOME/Sumiu, and the dialog is expected to open in home.raiz() itself.
    const bool cria = !documentos.startsWith(QLatin1Char('-'));
    documentos.remove(QLatin1Char('-'));
    if (cria)
        QVERIFY(QDir(home.raiz()).mkpath(documentos));
    // The user-dirs file under the home's config folder names the documents folder relative to
    // $HOME.
    home.criaArquivo(QStringLiteral("config/user-dirs.dirs"),
                     "XDG_DOCUMENTS_DIR=\"$HOME/" + documentos.toUtf8() + "\"\n");
    home.ui.cancelaSalvar();
    home.ui.aceitaAvisos(true);
    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, home.criaArquivo(QStringLiteral("spool/Balancete Março.pdf"))));
    ModFuncs(s).SalvarComo(amb, QString());

    QCOMPARE(home.ui.dialogosSalvar.size(), 1);
    const DialogoSalvar &d = home.ui.dialogosSalvar.first();
    // The proposal is the captured file's name with its extension, blanks and accented letters
    // kept.
    QCOMPARE(d.nomeProposto, QStringLiteral("Balancete Março.pdf"));
    // Canonical paths are compared so that a trailing slash or a symbolic link in either path does
    // not matter.
    QCOMPARE(QDir(d.pasta).canonicalPath(), QDir(home.raiz() + pasta).canonicalPath());
}

void TstSalvar::salvarSemSubstituir()
{
    TestHome home;
    const QString existente = home.criaArquivo(QStringLiteral("existente.pdf"), kAntigo);
    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, home.criaArquivo(QStringLiteral("job.pdf"), kDocumento)));
    // With replacing turned off, saving over an existing file fails, the environment stays unsaved
    // and the old content is kept; the same call with true overwrites it.
    QVERIFY(!amb.SalvarPDF(existente, false));
    QVERIFY(!amb.Salvo());
    QCOMPARE(le(existente), kAntigo);
    QVERIFY(amb.SalvarPDF(existente, true));
    QVERIFY(amb.Salvo());
    QCOMPARE(le(existente), kDocumento);
}

QTEST_GUILESS_MAIN(TstSalvar)
#include "tst_salvar.moc"
