// The environment object: start-up check, version keys, document types, capture and backup,
// and which file the end of a run deletes.
#include "TestHome.h"
#include "platform/ErrorCodes.h"
#include "shell/classAmbiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace plataforma;

namespace {
// The message Erro() must hold after a failed capture; kBackupFalhou is the one for a refused
// backup identifier.
const QString kCapturaFalhou = QStringLiteral("Não foi possível capturar a impressão!");
const QString kBackupFalhou = QStringLiteral("Não foi possível armazenar o backup!");

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    // A missing file returns a marker instead of empty bytes, so it can never equal expected
    // content and shows plainly in a failed comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// a file last written at `quando`
QString criaEm(const QString &caminho, const QDateTime &quando)
{
    // Makes the parent folders first; an empty return means the file could not be opened, so
    // callers check for it.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("%PDF vista");
    f.flush();   // or the write at close would date it now
    // The modification time is what the cleanup of old views judges age by in vistasAntigas.
    f.setFileTime(quando, QFileDevice::FileModificationTime);
    return caminho;
}
} // namespace

class TstAmbiente : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pastaPrograma();
    void pastaProgramaSemPastaEspecial();
    void inicia_data();
    void inicia();
    void iniciaGravaVersaoMesmoSemDocumento();
    void iniciaTipoInformado();
    void tipoDesc_data();
    void tipoDesc();
    void titulo_data();
    void titulo();
    void captura_data();
    void captura();
    void capturaDuasVezes();
    void duasCopiasNaoCompartilham();
    void duasCopiasEmProcessos();
    void capturaEmContaNova();
    void capturaSemPermissao();
    void backupComIdentificador();
    void backupRecusaIdentificador_data();
    void backupRecusaIdentificador();
    void fimDaExecucao_data();
    void fimDaExecucao();
    void fimSemDocumentoNaoFalha();
    void fimAposQuedaDoPortal_data();
    void fimAposQuedaDoPortal();
    void vistasAntigas();
    void tamanhoEm64Bits();
    void tamanhoDeArquivoAusenteFalha();
    void listaArquivos();
};

void TstAmbiente::pastaPrograma()
{
    TestHome home;
    auto s = home.servicos();
    classAmbiente amb(s);
    QCOMPARE(amb.Sistema(), QStringLiteral("Vorlin Printer"));
    QCOMPARE(amb.PathUser(), home.pastaPrograma());
}

void TstAmbiente::pastaProgramaSemPastaEspecial()
{
    TestHome home;
    // With both variables empty, no base folder can be found, and the program folder falls back to
    // "/VorlinPrinter/" at the root, in native separators.
    qputenv("XDG_DATA_HOME", QByteArray());
    qputenv("HOME", QByteArray());
    auto s = home.servicos();
    classAmbiente amb(s);
    QCOMPARE(amb.PathUser(), QDir::toNativeSeparators(QStringLiteral("/VorlinPrinter/")));
}

void TstAmbiente::inicia_data()
{
    // {d} is replaced by the delivered file and {r} by the home root, which is a folder and not a
    // document.
    QTest::addColumn<QString>("linha");      // {d} is the delivered file
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QString>("erro");
    // An empty or blank line is a transfer error, while a path that is missing or is a folder is
    // an access error; spaces around a valid path are trimmed away.
    QTest::newRow("vazio") << QString() << false << QStringLiteral("Erro na transferência da Impressão!");
    QTest::newRow("so espacos") << QStringLiteral("   ") << false << QStringLiteral("Erro na transferência da Impressão!");
    QTest::newRow("inexistente") << QStringLiteral("{d}.nao") << false << QStringLiteral("Erro no acesso da Impressão!");
    QTest::newRow("pasta") << QStringLiteral("{r}") << false << QStringLiteral("Erro no acesso da Impressão!");
    QTest::newRow("ok") << QStringLiteral("{d}") << true << QString();
    QTest::newRow("espacos em volta") << QStringLiteral("  {d}  ") << true << QString();
}

void TstAmbiente::inicia()
{
    QFETCH(QString, linha);
    QFETCH(bool, aceito);
    QFETCH(QString, erro);
    TestHome home;
    const QString entregue = home.criaArquivo(QStringLiteral("spool/Relatório de Março 2011.pdf"));
    linha.replace(QStringLiteral("{d}"), entregue).replace(QStringLiteral("{r}"), home.raiz());
    auto s = home.servicos();
    classAmbiente amb(s);
    // Set beforehand to show that Inicia resets it from the stored session, and a fresh home has
    // none.
    amb.Autenticado = true;

    QCOMPARE(amb.Inicia(false, linha), aceito);
    QCOMPARE(amb.Erro(), erro);
    // A rejected line leaves arquivo empty instead of keeping the bad path.
    QCOMPARE(amb.arquivo(), aceito ? entregue : QString());
    QVERIFY(!amb.Autenticado);   // no stored session in a fresh home
    QVERIFY(!amb.Monitor());
    QVERIFY(home.ui.caixas.isEmpty());
}

void TstAmbiente::iniciaGravaVersaoMesmoSemDocumento()
{
    TestHome home;
    auto s = home.servicos();
    classAmbiente amb(s);
    // The version keys are written even when Inicia rejects the empty line.
    QVERIFY(!amb.Inicia(false, QString()));
    QCOMPARE(home.config->le(QStringLiteral("Config"), QStringLiteral("PubAj")), QStringLiteral("1"));
    QCOMPARE(home.config->le(QStringLiteral("Config"), QStringLiteral("PubIn")), QStringLiteral("0"));
    QCOMPARE(home.config->le(QStringLiteral("Config"), QStringLiteral("PubEv")), QStringLiteral("4"));
}

void TstAmbiente::iniciaTipoInformado()
{
    TestHome home;
    const QString entregue = home.criaArquivo(QStringLiteral("job.pdf"));
    auto s = home.servicos();
    classAmbiente amb(s);
    // The third argument sets the type in place of the delivered file's own extension, lowercased:
    // "job.pdf" becomes xls because of "Planilha.XLS".
    QVERIFY(amb.Inicia(false, entregue, QStringLiteral("Planilha.XLS")));
    QCOMPARE(amb.Tipo(), QStringLiteral("xls"));
    QCOMPARE(amb.TipoDesc(), QStringLiteral("Planilhas"));
}

void TstAmbiente::tipoDesc_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("descricao");
    const QString p = QStringLiteral("C:/Docs/");
    // Tipo is the lowercased text after the last '.', even across a slash: "/srv/Rel.2011/Balanco"
    // gives "2011/balanco". Without a dot, the whole value is used. The description needs an exact
    // match, so "pdfx" falls into "Outros".
    QTest::newRow("pdf maiusculo") << p + "Balanco.PDF" << "pdf" << QStringLiteral("Documento Portátil");
    QTest::newRow("tar.gz") << p + "arquivo.tar.gz" << "gz" << "Outros";
    QTest::newRow("xls") << p + "planilha.XLS" << "xls" << "Planilhas";
    QTest::newRow("exe") << p + "setup.exe" << "exe" << "Proibido";
    QTest::newRow("sem ponto") << QStringLiteral("/Home/Maria/LEIAME") << "/home/maria/leiame" << "Outros";
    QTest::newRow("ponto na pasta") << QStringLiteral("/srv/Rel.2011/Balanco") << "2011/balanco" << "Outros";
    QTest::newRow("termina em ponto") << QStringLiteral("nota.") << "" << "Outros";
    QTest::newRow("vazio") << QString() << "" << "Outros";
    QTest::newRow("jpg") << "foto.JPG" << "jpg" << "Imagens";
    QTest::newRow("pps") << "aula.pps" << "pps" << QStringLiteral("Apresentações");
    QTest::newRow("psw") << "nota.psw" << "psw" << "Documentos";
    QTest::newRow("xml") << "nfe.xml" << "xml" << "Planilhas";
    QTest::newRow("htm") << "site.htm" << "htm" << "Pagina de internet";
    QTest::newRow("prn") << "fila.prn" << "prn" << QStringLiteral("Arquivo de Impressão");
    QTest::newRow("jsp") << "x.jsp" << "jsp" << "Proibido";
    QTest::newRow("rar") << "pacote.rar" << "rar" << "Compactado";
    QTest::newRow("parecido") << "x.pdfx" << "pdfx" << "Outros";
}

void TstAmbiente::tipoDesc()
{
    QFETCH(QString, valor);
    QFETCH(QString, tipo);
    QFETCH(QString, descricao);
    TestHome home;
    auto s = home.servicos();
    classAmbiente amb(s);
    amb.setTipo(valor);
    QCOMPARE(amb.Tipo(), tipo);
    QCOMPARE(amb.TipoDesc(), descricao);
    // Read again to show that TipoDesc leaves the type unchanged.
    QCOMPARE(amb.Tipo(), tipo);
}

void TstAmbiente::titulo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("guardado");
    // Only the field's own prompt, matched after trimming and in its exact case, is stored as
    // empty; the same words in lower case are kept as a title.
    QTest::newRow("aviso do campo") << QStringLiteral("  Digite um Título  ") << QString();
    QTest::newRow("aviso em outra caixa") << QStringLiteral("digite um título") << QStringLiteral("digite um título");
    QTest::newRow("texto aparado") << QStringLiteral(" Balanço 2010 ") << QStringLiteral("Balanço 2010");
    QTest::newRow("vazio") << QStringLiteral("   ") << QString();
}

void TstAmbiente::titulo()
{
    QFETCH(QString, texto);
    QFETCH(QString, guardado);
    TestHome home;
    auto s = home.servicos();
    classAmbiente amb(s);
    QCOMPARE(amb.setTitulo(texto), guardado);
    QCOMPARE(amb.Titulo(), guardado);
}

void TstAmbiente::captura_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("capturado");
    // '#', '&', '%', single and double quotes each become '_'; accents, spaces and the other
    // symbols in the last row pass through. For example, "NF #12 & 13.pdf" becomes "NF _12 _
    // 13.pdf".
    QTest::newRow("acentos e espacos") << QStringLiteral("Balanço Março çãé.pdf") << QStringLiteral("Balanço Março çãé.pdf");
    QTest::newRow("cerquilha e") << QStringLiteral("NF #12 & 13.pdf") << QStringLiteral("NF _12 _ 13.pdf");
    QTest::newRow("porcento") << QStringLiteral("100%.pdf") << QStringLiteral("100_.pdf");
    QTest::newRow("aspas") << QStringLiteral("D'Ávila \"rel\".pdf") << QStringLiteral("D_Ávila _rel_.pdf");
    QTest::newRow("outros simbolos") << QStringLiteral("a+b=(c)[d]{e}@!~.pdf") << QStringLiteral("a+b=(c)[d]{e}@!~.pdf");
}

void TstAmbiente::captura()
{
    QFETCH(QString, nome);
    QFETCH(QString, capturado);
    TestHome home;
    QVERIFY(home.criaPastaPrograma());
    const QString entregue = home.criaArquivo(QStringLiteral("spool/") + nome, "%PDF conteudo");
    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, entregue));

    QVERIFY(amb.Captura(QString()));
    // in the run's own folder below "PROC", under the name the portal will receive
    const QString copia = amb.arquivo();
    QCOMPARE(QFileInfo(copia).fileName(), capturado);
    // The copy's parent's parent is PROC, so each run copies into its own subfolder of PROC.
    QCOMPARE(QFileInfo(QFileInfo(copia).absolutePath()).absolutePath(),
             QDir::cleanPath(home.pastaPrograma() + QStringLiteral("PROC")));
    QCOMPARE(conteudo(copia), QByteArray("%PDF conteudo"));
    // Capturing copies and does not move: the printer's file is still there.
    QVERIFY(QFileInfo::exists(entregue));
}

void TstAmbiente::duasCopiasNaoCompartilham()
{
    // two print jobs of the same name, each in its own running copy
    TestHome home;
    const QString entregueA = home.criaArquivo(QStringLiteral("spool/1/Nota.pdf"), "conteudo de A");
    const QString entregueB = home.criaArquivo(QStringLiteral("spool/2/Nota.pdf"), "conteudo de B");
    auto s = home.servicos();
    // Held by pointer so that a can be destroyed partway through the test while b keeps running.
    auto a = std::make_unique<classAmbiente>(s);
    classAmbiente b(s);
    QVERIFY(a->Inicia(false, entregueA));
    QVERIFY(b.Inicia(false, entregueB));
    QVERIFY(a->Captura(QString()));
    QVERIFY(b.Captura(QString()));

    // Same file name, different paths: each copy sits in its own run folder.
    QVERIFY(a->arquivo() != b.arquivo());
    QCOMPARE(QFileInfo(a->arquivo()).fileName(), QStringLiteral("Nota.pdf"));
    QCOMPARE(QFileInfo(b.arquivo()).fileName(), QStringLiteral("Nota.pdf"));
    QCOMPARE(conteudo(a->arquivo()), QByteArray("conteudo de A"));
    QCOMPARE(conteudo(b.arquivo()), QByteArray("conteudo de B"));

    // A's end takes only its own copy and its folder
    const QString pastaA = QFileInfo(a->arquivo()).absolutePath();
    // Destroying a runs its end, which removes a's copy folder and leaves b's copy and both
    // delivered files alone.
    a.reset();
    QVERIFY(!QFileInfo::exists(pastaA));
    QCOMPARE(conteudo(b.arquivo()), QByteArray("conteudo de B"));
    QVERIFY(QFileInfo::exists(entregueA) && QFileInfo::exists(entregueB));
}

void TstAmbiente::duasCopiasEmProcessos()
{
    TestHome home;
    const QString entregueA = home.criaArquivo(QStringLiteral("spool/1/Nota.pdf"), "conteudo de A");
    const QString entregueB = home.criaArquivo(QStringLiteral("spool/2/Nota.pdf"), "conteudo de B");
    const QString proc = home.pastaPrograma() + QStringLiteral("PROC");
    // each process captures its document, says where, and ends when its input closes
    const auto inicia = [](QProcess &p, const QString &documento) {
        p.start(QStringLiteral(VORLIN_COPIA_AMBIENTE), {documento});
        if (!p.waitForStarted(10000))
            return QString();
        while (!p.canReadLine() && p.waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(p.readLine()).trimmed();
    };
    QProcess a;
    QProcess b;
    const QString copiaA = inicia(a, entregueA);
    const QString copiaB = inicia(b, entregueB);
    // The helper prints Erro() on stderr, so both streams explain an empty path.
    QVERIFY2(!copiaA.isEmpty() && !copiaB.isEmpty(), a.readAllStandardError() + b.readAllStandardError());
    QVERIFY(copiaA != copiaB);
    QCOMPARE(QFileInfo(copiaA).fileName(), QStringLiteral("Nota.pdf"));
    QCOMPARE(QFileInfo(copiaB).fileName(), QStringLiteral("Nota.pdf"));
    QCOMPARE(conteudo(copiaA), QByteArray("conteudo de A"));
    QCOMPARE(conteudo(copiaB), QByteArray("conteudo de B"));

    // Closing stdin ends the helper's readAll, so its environment object is destroyed and its copy
    // is removed.
    a.closeWriteChannel();
    QVERIFY(a.waitForFinished(10000));
    QCOMPARE(a.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(copiaA));
    QCOMPARE(conteudo(copiaB), QByteArray("conteudo de B"));

    // B dies without its end: a later run frees B's lock but keeps what B left behind
    b.kill();
    QVERIFY(b.waitForFinished(10000));
    QVERIFY(!QDir(proc).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty());
    auto s = home.servicos();
    classAmbiente c(s);
    QVERIFY(c.Inicia(false, home.criaArquivo(QStringLiteral("spool/3/Nota.pdf"))));
    // Inicia for c clears B's stale lock, so only c's own remains, yet B's copy is kept and c
    // captures into a different folder.
    QCOMPARE(QDir(proc).entryList({QStringLiteral("*.lock")}, QDir::Files).size(), 1);   // c's own
    QCOMPARE(conteudo(copiaB), QByteArray("conteudo de B"));
    QVERIFY(c.Captura(QString()));
    QVERIFY(QFileInfo(c.arquivo()).absolutePath() != QFileInfo(copiaB).absolutePath());
}

void TstAmbiente::capturaDuasVezes()
{
    TestHome home;
    QVERIFY(home.criaPastaPrograma());
    const QString entregue = home.criaArquivo(QStringLiteral("job.pdf"));
    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, entregue));
    QVERIFY(amb.Captura(QString()));
    const QString copia = amb.arquivo();

    // With the copy gone, a second copy attempt would fail: true here proves nothing was copied.
    QVERIFY(QFile::remove(copia));
    // With an empty identifier and a capture already made, Captura returns true without copying
    // again and keeps the same arquivo.
    QVERIFY(amb.Captura(QString()));
    QCOMPARE(amb.arquivo(), copia);
    QVERIFY(!QFileInfo::exists(copia));
}

void TstAmbiente::capturaEmContaNova()
{
    // a fresh account: no XDG_DATA_HOME, and nothing yet below HOME/.local
    TestHome home;
    // Without XDG_DATA_HOME, the program folder falls back to HOME/.local/share, which does not
    // exist yet; Inicia creates it.
    qputenv("XDG_DATA_HOME", QByteArray());
    const QString pasta = QDir::toNativeSeparators(home.raiz() + QStringLiteral("/.local/share/VorlinPrinter/"));
    QVERIFY(!QFileInfo::exists(home.raiz() + QStringLiteral("/.local")));
    const QString entregue = home.criaArquivo(QStringLiteral("spool/job.pdf"), "corpo");
    auto s = home.servicos();
    classAmbiente amb(s);
    QCOMPARE(amb.PathUser(), pasta);
    QVERIFY(amb.Inicia(false, entregue));
    QVERIFY(QFileInfo(pasta).isDir());

    QVERIFY2(amb.Captura(QString()), qPrintable(amb.Erro()));
    QVERIFY(amb.arquivo().startsWith(pasta + QStringLiteral("PROC")));
    QCOMPARE(conteudo(amb.arquivo()), QByteArray("corpo"));
}

void TstAmbiente::capturaSemPermissao()
{
    TestHome home;
    QVERIFY(home.criaPastaPrograma());
    // "PROC" taken by a file: no folder can be made there
    home.criaArquivo(QStringLiteral("data/VorlinPrinter/PROC"), "nao e pasta");
    const QString entregue = home.criaArquivo(QStringLiteral("job.pdf"));
    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, entregue));
    QVERIFY(!amb.Captura(QString()));
    QCOMPARE(amb.Erro(), kCapturaFalhou);
    QCOMPARE(amb.arquivo(), entregue);
}

void TstAmbiente::backupComIdentificador()
{
    TestHome home;
    QVERIFY(home.criaPastaPrograma());
    const QString entregue = home.criaArquivo(QStringLiteral("job.pdf"), "corpo do pdf");
    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, entregue));
    QVERIFY(amb.Captura(QString()));
    const QString copia = amb.arquivo();

    // A non-empty identifier stores a backup file named exactly by it in Back, holding the copy's
    // bytes, and leaves arquivo on the copy.
    QVERIFY(amb.Captura(QStringLiteral("48213")));
    const QString pastaBack = home.pastaPrograma() + QStringLiteral("Back");
    QCOMPARE(QDir(pastaBack).entryList(QDir::Files), QStringList{QStringLiteral("48213")});
    QCOMPARE(conteudo(pastaBack + QDir::separator() + QStringLiteral("48213")), QByteArray("corpo do pdf"));
    QCOMPARE(amb.arquivo(), copia);

    // a second record of the same publication
    QVERIFY(amb.Captura(QStringLiteral("48214")));
    QCOMPARE(QDir(pastaBack).entryList(QDir::Files).size(), 2);
}

void TstAmbiente::backupRecusaIdentificador_data()
{
    QTest::addColumn<QString>("identificador");
    // Refused identifiers include path separators of either kind, dot-only names, absolute paths,
    // CR/LF and control characters.
    QTest::newRow("sobe pasta") << QStringLiteral("../../fora");
    QTest::newRow("so pontos") << QStringLiteral("..");
    QTest::newRow("barra") << QStringLiteral("PROC/job.pdf");
    QTest::newRow("barra invertida") << QStringLiteral("..\\fora");
    QTest::newRow("absoluto") << QStringLiteral("/tmp/fora");
    QTest::newRow("quebra de linha") << QStringLiteral("123\r\n");
    QTest::newRow("controle") << QStringLiteral("12\x01" "3");
}

void TstAmbiente::backupRecusaIdentificador()
{
    QFETCH(QString, identificador);
    TestHome home;
    QVERIFY(home.criaPastaPrograma());
    const QString entregue = home.criaArquivo(QStringLiteral("job.pdf"));
    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, entregue));
    QVERIFY(amb.Captura(QString()));
    const QString copia = amb.arquivo();

    QVERIFY(!amb.Captura(identificador));
    QCOMPARE(amb.Erro(), kBackupFalhou);
    QCOMPARE(amb.arquivo(), copia);
    // A refusal writes nothing outside Back and nothing inside it.
    QVERIFY(!QFileInfo::exists(home.raiz() + QStringLiteral("/data/fora")));
    QVERIFY(!QFileInfo::exists(home.raiz() + QStringLiteral("/fora")));
    QVERIFY(QDir(home.pastaPrograma() + QStringLiteral("Back")).entryList(QDir::Files).isEmpty());
}

void TstAmbiente::fimDaExecucao_data()
{
    QTest::addColumn<bool>("captura");
    // The rows show that the end removes what arquivo names only when it is the run's own file:
    // the delivered file without a capture, or the copy after one. After setArquivo with a dragged
    // file, nothing is removed.
    QTest::addColumn<bool>("outroArquivo");   // the dialog left a dragged file in arquivo
    QTest::addColumn<bool>("ficaEntregue");
    QTest::addColumn<bool>("ficaCopia");
    QTest::newRow("capturado") << true << false << true << false;
    QTest::newRow("sem captura") << false << false << false << false;
    QTest::newRow("capturado, arrastado no fim") << true << true << true << true;
    QTest::newRow("sem captura, arrastado no fim") << false << true << true << false;
}

void TstAmbiente::fimDaExecucao()
{
    QFETCH(bool, captura);
    QFETCH(bool, outroArquivo);
    QFETCH(bool, ficaEntregue);
    QFETCH(bool, ficaCopia);
    TestHome home;
    QVERIFY(home.criaPastaPrograma());
    const QString entregue = home.criaArquivo(QStringLiteral("spool/job.pdf"));
    const QString arrastado = home.criaArquivo(QStringLiteral("Documentos/contrato.pdf"));
    // Stays empty without a capture, and QFileInfo::exists on an empty path is false, which
    // matches ficaCopia in those rows.
    QString copia;
    {
        auto s = home.servicos();
        // Scoped so the destructor, which runs the end of the run, acts before the checks that
        // follow.
        classAmbiente amb(s);
        QVERIFY(amb.Inicia(false, entregue));
        if (captura) {
            QVERIFY(amb.Captura(QString()));
            copia = amb.arquivo();
        }
        if (outroArquivo)
            amb.setArquivo(arrastado);
    }
    QCOMPARE(QFileInfo::exists(entregue), ficaEntregue);
    QCOMPARE(QFileInfo::exists(copia), ficaCopia);
    QVERIFY(QFileInfo::exists(arrastado));
}

void TstAmbiente::fimSemDocumentoNaoFalha()
{
    TestHome home;
    const QString alheio = home.criaArquivo(QStringLiteral("alheio.pdf"));
    {
        auto s = home.servicos();
        classAmbiente amb(s);
        // A run whose Inicia failed must not delete a file later set through setArquivo, and an
        // end whose delivered file is already gone must not fail.
        QVERIFY(!amb.Inicia(false, home.raiz() + QStringLiteral("/sumiu.pdf")));
        amb.setArquivo(alheio);
    }
    QVERIFY(QFileInfo::exists(alheio));
    {
        // the delivered file already gone at the end
        const QString entregue = home.criaArquivo(QStringLiteral("job.pdf"));
        auto s = home.servicos();
        classAmbiente amb(s);
        QVERIFY(amb.Inicia(false, entregue));
        QVERIFY(QFile::remove(entregue));
    }
}

void TstAmbiente::fimAposQuedaDoPortal_data()
{
    QTest::addColumn<bool>("portalFora");   // the last login or confirmation found no portal
    QTest::addColumn<bool>("captura");
    QTest::addColumn<QString>("feito");     // "salvo", "enviado" or nothing
    QTest::addColumn<bool>("jaPendente");   // a document of the same name is kept already
    QTest::addColumn<bool>("guarda");
    QTest::newRow("portal fora") << true << false << QString() << false << true;
    QTest::newRow("portal fora, nome repetido") << true << false << QString() << true << true;
    QTest::newRow("portal fora depois da captura") << true << true << QString() << false << true;
    QTest::newRow("portal fora, salvo") << true << false << QStringLiteral("salvo") << false << false;
    QTest::newRow("portal fora, enviado") << true << true << QStringLiteral("enviado") << false << false;
    // a refusal, or a login that worked and then the user gave the document up
    QTest::newRow("portal respondeu") << false << false << QString() << false << false;
    QTest::newRow("descartado apos login") << false << true << QString() << false << false;
}

void TstAmbiente::fimAposQuedaDoPortal()
{
    QFETCH(bool, portalFora);
    QFETCH(bool, captura);
    QFETCH(QString, feito);
    QFETCH(bool, jaPendente);
    QFETCH(bool, guarda);
    TestHome home;
    const QString entregue = home.criaArquivo(QStringLiteral("spool/Nota Fiscal.pdf"), "impresso");
    const QString pendentes = home.pastaPrograma() + QStringLiteral("pendentes") + QDir::separator();
    if (jaPendente)
        home.criaArquivo(QStringLiteral("data/VorlinPrinter/pendentes/Nota Fiscal.pdf"), "anterior");
    // An existing pending document of the same name is not overwritten; the new one gets " (2)"
    // before its extension.
    const QString esperado = pendentes + (jaPendente ? QStringLiteral("Nota Fiscal (2).pdf") : QStringLiteral("Nota Fiscal.pdf"));
    QString documento;
    {
        auto s = home.servicos();
        classAmbiente amb(s);
        QVERIFY(amb.Inicia(false, entregue));
        if (captura)
            QVERIFY(amb.Captura(QString()));
        documento = amb.arquivo();
        // Set after Inicia and Captura, because only GuardaPendente reads it.
        amb.PortalInacessivel = portalFora;
        if (feito == QLatin1String("salvo"))
            QVERIFY(amb.SalvarPDF(home.raiz() + QStringLiteral("/salvo.pdf"), true));
        else if (feito == QLatin1String("enviado"))
            amb.setEnviado(true);

        // The document is kept in pendentes only when the portal was unreachable and it was
        // neither saved nor sent. The call returns the new path, or empty, and a second call
        // returns the same result without keeping it again.
        const QString guardado = amb.GuardaPendente();
        QCOMPARE(guardado, guarda ? esperado : QString());
        QCOMPARE(amb.GuardaPendente(), guardado);   // once only
    }
    // In every row the document has left its place, either moved to pendentes or deleted at the
    // end.
    QVERIFY(!QFileInfo::exists(documento));
    QCOMPARE(conteudo(esperado), guarda ? QByteArray("impresso") : jaPendente ? QByteArray("anterior") : QByteArray("<ausente>"));
    if (jaPendente)
        QCOMPARE(conteudo(pendentes + QStringLiteral("Nota Fiscal.pdf")), QByteArray("anterior"));
    // the printer's own file stays after a capture, as always
    QCOMPARE(QFileInfo::exists(entregue), captura);
}

void TstAmbiente::vistasAntigas()
{
    TestHome home;
    const QString temp = home.pastaPrograma() + QStringLiteral("temp") + QDir::separator();
    const QDateTime inicio = QDateTime::currentDateTime();
    // the program's clock two days on: the copies below are "old" by it unless said otherwise
    home.relogio.define(inicio.addDays(2));
    auto s = home.servicos();
    auto outra = std::make_unique<classAmbiente>(s);
    QVERIFY(outra->Inicia(false, home.criaArquivo(QStringLiteral("spool/1/a.pdf"))));

    // fileVRP0 was written before the other copy started, so it goes. fileVRP1 was written after,
    // so it stays while that copy runs. The last two don't match "fileVRP*.pdf" and stay however
    // old they are.
    const QString antes = criaEm(temp + QStringLiteral("fileVRP0.pdf"), inicio.addDays(-1));
    const QString depois = criaEm(temp + QStringLiteral("fileVRP1.pdf"), inicio.addSecs(60));   // the other copy may show it
    const QString nova = criaEm(temp + QStringLiteral("fileVRP2.pdf"), inicio.addDays(2).addSecs(-3600));
    const QString titulo = criaEm(temp + QStringLiteral("Balancete.pdf"), inicio.addDays(-3));
    const QString outroTipo = criaEm(temp + QStringLiteral("fileVRP3.txt"), inicio.addDays(-3));
    QVERIFY(!antes.isEmpty() && !depois.isEmpty() && !nova.isEmpty() && !titulo.isEmpty() && !outroTipo.isEmpty());

    {
        classAmbiente amb(s);
        QVERIFY(amb.Inicia(false, home.criaArquivo(QStringLiteral("spool/2/b.pdf"))));
        QVERIFY(!QFileInfo::exists(antes));
        QVERIFY(QFileInfo::exists(depois));
        QVERIFY(QFileInfo::exists(nova));
    }
    // the other copy ended: nothing running can show it any more
    outra.reset();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, home.criaArquivo(QStringLiteral("spool/3/c.pdf"))));
    QVERIFY(!QFileInfo::exists(depois));
    QVERIFY(QFileInfo::exists(nova));
    QVERIFY(QFileInfo::exists(titulo));
    QVERIFY(QFileInfo::exists(outroTipo));
}

void TstAmbiente::tamanhoEm64Bits()
{
    TestHome home;
    const QString grande = home.criaArquivo(QStringLiteral("grande.pdf"));
    QFile f(grande);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // 3 GiB + 7 = 3221225479, above the signed 32-bit maximum of 2147483647, so a 32-bit size
    // would overflow.
    const qint64 tamanho = Q_INT64_C(3) * 1024 * 1024 * 1024 + 7;   // sparse: costs no disk
    // resize on a file system without sparse files may fail, and the test is skipped instead of
    // filling the disk.
    if (!f.resize(tamanho))
        QSKIP("this file system cannot hold a sparse 3 GiB file");
    f.close();
    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.Inicia(false, grande));
    QCOMPARE(amb.ArquivoTamanho(), QStringLiteral("3221225479"));
}

void TstAmbiente::tamanhoDeArquivoAusenteFalha()
{
    TestHome home;
    auto s = home.servicos();
    classAmbiente amb(s);
    amb.setArquivo(home.raiz() + QStringLiteral("/sumiu.pdf"));
    // A missing file makes ArquivoTamanho throw ErroPrograma instead of returning a size.
    QVERIFY_THROWS_EXCEPTION(ErroPrograma, amb.ArquivoTamanho());
}

void TstAmbiente::listaArquivos()
{
    TestHome home;
    auto s = home.servicos();
    classAmbiente amb(s);
    QVERIFY(amb.ListaArquivos().isEmpty());
    amb.AddListaArquivos(QStringLiteral("a.pdf"));
    // Clearing leaves one empty entry, not an empty list, and later additions are appended after
    // it.
    amb.LimpaListaArquivos();
    QCOMPARE(amb.ListaArquivos(), QStringList{QString()});
    amb.AddListaArquivos(QStringLiteral("b.pdf"));
    amb.AddListaArquivos(QStringLiteral("c.pdf"));
    QCOMPARE(amb.ListaArquivos(), (QStringList{QString(), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")}));
}

QTEST_GUILESS_MAIN(TstAmbiente)
#include "tst_ambiente.moc"
