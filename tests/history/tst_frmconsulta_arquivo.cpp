// A published file from the history grid, against scripted replies: each way a double-click
// goes (deleted, local copy, download and view, refusals, a failed download), and the copy handed
// to the shell under the published name, which must stay inside "temp".
#include "tst_frmconsulta_bancada.h"

#include "platform/Folders.h"

#include <QTest>

using plataforma::Icone;
using plataforma::Resposta;

namespace {

// Record id the download is keyed on. The URL checked in duploClique ends with "ia=41", so this
// value and that string must change together.
const QString kId = QStringLiteral("41");
const QString kArquivo = QStringLiteral("das.pdf");
const QString kApagadoSemCopia = QStringLiteral(
    "Não é possível visualizar um arquivo já apagado que não tenha \r\nsido criado ou baixado para este computador!");
const QString kVerApagado = QStringLiteral("Deseja visualizar o arquivo das.pdf\r\n já apagado?");
const QString kVer = QStringLiteral("Deseja visualizar o arquivo das.pdf?");
const QString kBaixar = QStringLiteral("Deseja Baixar uma cópia do arquivo?");
const QString kNaoEncontrado = QStringLiteral("Arquivo não encontrador!");

// every byte value and line ends of both kinds: the copy must come out identical
QByteArray corpoBinario()
{
    QByteArray bytes("%PDF-1.4\r\n");
    // Each value from 0 to 255 appears twice, because i & 0xFF wraps. For example, i = 256 gives
    // byte 0 again.
    for (int i = 0; i < 512; ++i)
        bytes += static_cast<char>(i & 0xFF);
    // QByteArrayLiteral keeps the embedded NUL, so the tail is appended at its full length. The
    // high codes are ones a text decoding pass could alter, so any such pass shows up as a
    // mismatch.
    return bytes + QByteArrayLiteral("\n\r\x00\x81\x8d\x8f\x90\x9d%%EOF\r\n");
}

// Double-clicks the first record's cell in the "Descrição" column, as the user does.
void duploClique(FrmConsultaBancada &b, int linha = 0)
{
    QTableView *grade = b.grade();
    // Column 2 is the "Descrição" column. The click point is the centre of that cell as the view
    // currently lays it out.
    const QRect celula = grade->visualRect(grade->model()->index(linha, 2));
    // A single click comes first, so the row is selected before the double-click reaches the grid,
    // as with a real user.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
}

} // namespace

class TstFrmConsultaArquivo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void duploClique_data();
    void duploClique();
    void linhaVaziaNaoFazNada();
    void segundaVisualizacaoSobrescreve();
    void semProgramaParaAbrir_data();
    void semProgramaParaAbrir();
    void visualizacaoQueFalha_data();
    void visualizacaoQueFalha();
    void tipoProibidoSoSeSalva_data();
    void tipoProibidoSoSeSalva();
};

// Each row is one path through the double-click. The expected box texts and the queued answers are
// listed in the order the boxes appear.
void TstFrmConsultaArquivo::duploClique_data()
{
    QTest::addColumn<bool>("apagado");
    QTest::addColumn<bool>("copiaLocal");
    QTest::addColumn<QByteArray>("noPortal");   // empty: the portal has nothing for the id
    QTest::addColumn<QList<Resposta>>("respostas");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<bool>("baixado");
    QTest::addColumn<bool>("aberto");
    QTest::addColumn<int>("statusHttp");   // 0: the download comes back whole

    // One body shared by all rows, so a downloaded copy is compared against exactly the bytes the
    // portal serves.
    const QByteArray corpo = corpoBinario();
    using R = QList<Resposta>;
    QTest::newRow("apagado com copia, visualiza") << true << true << corpo << R{Resposta::Sim}
                                                  << QStringList{kVerApagado} << false << true << 0;
    QTest::newRow("apagado com copia, nao") << true << true << corpo << R{Resposta::Nao} << QStringList{kVerApagado}
                                            << false << false << 0;
    QTest::newRow("apagado sem copia") << true << false << corpo << R{} << QStringList{kApagadoSemCopia} << false
                                       << false << 0;
    QTest::newRow("copia local, visualiza") << false << true << corpo << R{Resposta::Sim} << QStringList{kVer} << false
                                            << true << 0;
    // Two answers are queued: Sim to download, then Sim to view. So textos lists the download
    // prompt followed by the view prompt.
    QTest::newRow("baixa e visualiza") << false << false << corpo << R{Resposta::Sim, Resposta::Sim}
                                       << QStringList{kBaixar, kVer} << true << true << 0;
    QTest::newRow("baixa e nao visualiza") << false << false << corpo << R{Resposta::Sim, Resposta::Nao}
                                           << QStringList{kBaixar, kVer} << true << false << 0;
    QTest::newRow("nao baixa") << false << false << corpo << R{Resposta::Nao} << QStringList{kBaixar} << false << false << 0;
    // An empty body means nothing is inserted into b.arquivos. The download is then attempted
    // after the Sim, and the not-found box follows the download prompt.
    QTest::newRow("portal sem o arquivo") << false << false << QByteArray() << R{Resposta::Sim}
                                          << QStringList{kBaixar, kNaoEncontrado} << false << false << 0;
    // an error page is no copy: the row stays without one and the box names the cause
    QTest::newRow("pagina de erro nao vira copia")
        << false << false << QByteArray("<html>erro</html>") << R{Resposta::Sim}
        << QStringList{kBaixar, kNaoEncontrado + QStringLiteral("\r\nO portal (portal.test) respondeu com o erro HTTP 500.")}
        << false << false << 500;
}

void TstFrmConsultaArquivo::duploClique()
{
    // Each name must match a column added in duploClique_data, or QFETCH fails when the row runs.
    QFETCH(bool, apagado);
    QFETCH(bool, copiaLocal);
    QFETCH(QByteArray, noPortal);
    QFETCH(QList<Resposta>, respostas);
    QFETCH(QStringList, textos);
    QFETCH(bool, baixado);
    QFETCH(bool, aberto);
    QFETCH(int, statusHttp);

    // A fresh bench per row, so the recorded boxes, URLs and opened documents start empty.
    FrmConsultaBancada b;
    RegistroPortal registro;
    // Only the deletion date and status are set. Every other field keeps RegistroPortal's
    // defaults.
    if (apagado) {
        registro.apagado = QStringLiteral("08/03/2011 17:00:00");
        registro.status = QStringLiteral("Apagado");
    }
    b.historico = respostaHistorico({registro});
    const QByteArray local("%PDF-1.4 copia guardada ao publicar\n");
    // Created before abre and the filter click, so the grid's column 17 already reports the copy.
    if (copiaLocal)
        b.criaCopia(kId, local);
    if (!noPortal.isEmpty())
        b.arquivos.insert(kId, noPortal);
    b.abre();
    b.controle<QToolButton>(QStringLiteral("cmdFiltrar"))->click();
    // Pins the starting state before the double-click. Column 17 says "Sim" only when a local copy
    // exists.
    QCOMPARE(b.celula(0, 17), copiaLocal ? QStringLiteral("Sim") : QStringLiteral("Não"));

    // Set only after the filter has run, so the configured status can affect only requests made by
    // the double-click.
    if (statusHttp) {
        b.home.http.falha.tipo = plataforma::FalhaHttp::Tipo::Status;
        b.home.http.falha.status = statusHttp;
        b.home.http.falha.host = QStringLiteral("portal.test");
    }
    for (Resposta r : respostas)
        b.home.ui.responde(r);
    b.home.ui.aceitaAvisos(true);
    ::duploClique(b);

    QCOMPARE(b.home.ui.textos(), textos);
    QVERIFY(!b.home.ui.respostasPendentes());
    for (const auto &caixa : b.home.ui.caixas) {
        QCOMPARE(caixa.caixa.titulo, QStringLiteral("Vorlin Printer"));
        const QString &t = caixa.caixa.texto;
        // Example: kApagadoSemCopia gets Informacao. Any text starting with kNaoEncontrado,
        // including the HTTP 500 variant, gets Exclamacao. All others are questions, which must
        // also offer Sim/Não.
        const Icone icone = t == kApagadoSemCopia ? Icone::Informacao
            : t.startsWith(kNaoEncontrado)        ? Icone::Exclamacao
                                                  : Icone::Pergunta;
        QCOMPARE(caixa.caixa.icone, icone);
        if (icone == Icone::Pergunta)
            QCOMPARE(caixa.caixa.botoes, plataforma::Botoes::SimNao);
    }

    // the download asks for the record's id and keeps the bytes exactly
    const bool pediu = std::any_of(b.home.http.urls.cbegin(), b.home.http.urls.cend(), [](const QByteArray &url) {
        // The suffix carries the bench's login and session parameters as well as ia, the record's
        // id.
        return url.endsWith("printer/consulta_b.asp?l=5&s=77&ia=41&");
    });
    // A request is expected exactly when the first box was the download prompt and was answered
    // Sim. That includes the failing rows. The && short-circuits, so the row with no answers never
    // reaches respostas.first().
    QCOMPARE(pediu, textos.first() == kBaixar && respostas.first() == Resposta::Sim);
    // Priority: a completed download wins, then the local copy. With neither, the comparison is
    // against "<ausente>", the marker for a missing copy.
    const QByteArray esperado = baixado ? noPortal : copiaLocal ? local : QByteArray("<ausente>");
    QCOMPARE(conteudoDe(b.copia(kId)), esperado);
    QCOMPARE(b.celula(0, 17), baixado || copiaLocal ? QStringLiteral("Sim") : QStringLiteral("Não"));
    // The window's record list must carry the same "Sim"/"Não" the grid shows, so the two stay in
    // step after a download.
    QCOMPARE(b.janela->Registros().at(0).at(classConsultar::kCampoLocal), b.celula(0, 17));

    // the viewer gets a copy in "temp" under the published name
    QCOMPARE(b.home.ui.documentosAbertos, aberto ? QStringList{b.visualizacao(kArquivo)} : QStringList{});
    if (aberto)
        QCOMPARE(conteudoDe(b.visualizacao(kArquivo)), esperado);
    // Every path, refusals and failures included, must leave the busy state cleared.
    QVERIFY(!b.home.ui.ocupado());
}

// With no files the filter still leaves an empty row. Double-clicking it must neither show a box
// nor send a request.
void TstFrmConsultaArquivo::linhaVaziaNaoFazNada()
{
    FrmConsultaBancada b;
    b.abre();
    b.home.ui.aceitaAvisos(true);
    b.controle<QToolButton>(QStringLiteral("cmdFiltrar"))->click();   // no files: the empty row stays
    // Counted after filtering, so only what the double-click adds would break the comparisons.
    const qsizetype caixas = b.home.ui.caixas.size();
    const qsizetype pedidos = b.home.http.urls.size();
    ::duploClique(b);
    QCOMPARE(b.home.ui.caixas.size(), caixas);
    QCOMPARE(b.home.http.urls.size(), pedidos);
    QVERIFY(!b.home.ui.ocupado());
}

// Viewing twice rewrites the temp copy from the current local copy. Both opens name the same path,
// and no box is shown.
void TstFrmConsultaArquivo::segundaVisualizacaoSobrescreve()
{
    FrmConsultaBancada b;
    b.criaCopia(kId, "primeira");
    b.abre();
    b.janela->suVizualisar(kId, kArquivo);
    QCOMPARE(conteudoDe(b.visualizacao(kArquivo)), QByteArray("primeira"));
    b.criaCopia(kId, "segunda, mais longa");
    b.janela->suVizualisar(kId, kArquivo);
    QCOMPARE(conteudoDe(b.visualizacao(kArquivo)), QByteArray("segunda, mais longa"));
    QCOMPARE(b.home.ui.documentosAbertos, QStringList(2, b.visualizacao(kArquivo)));
    QVERIFY(b.home.ui.caixas.isEmpty());
}

// No program for the file's type: said in plain words with the path of the copy, not reported
// as a file that was not found.
void TstFrmConsultaArquivo::semProgramaParaAbrir_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("primeiraLinha");
    // The extension is upper-cased in the message. A name without an extension falls back to the
    // generic wording.
    QTest::newRow("pdf") << QStringLiteral("das.pdf") << QStringLiteral("Não foi encontrado um programa para abrir arquivos PDF.");
    QTest::newRow("planilha") << QStringLiteral("folha.xlsx")
                              << QStringLiteral("Não foi encontrado um programa para abrir arquivos XLSX.");
    QTest::newRow("sem extensao") << QStringLiteral("LEIAME")
                                  << QStringLiteral("Não foi encontrado um programa para abrir este arquivo.");
}

void TstFrmConsultaArquivo::semProgramaParaAbrir()
{
    QFETCH(QString, nome);
    QFETCH(QString, primeiraLinha);

    FrmConsultaBancada b;
    b.criaCopia(kId, "copia");
    // Makes the shell's open fail. The queued Ok answers the warning that follows.
    b.home.ui.abrirFunciona = false;
    b.home.ui.responde(plataforma::Resposta::Ok);
    b.abre();
    // Counted after abre, so exactly one new box must come from suVizualisar.
    const qsizetype antes = b.home.ui.caixas.size();
    b.janela->suVizualisar(kId, nome);

    // Unlike visualizacaoQueFalha, a missing viewer is not sent to the error reporter.
    QVERIFY(!b.relatado(QStringLiteral("suVizualisar")));
    QCOMPARE(b.home.ui.documentosAbertos, QStringList{b.visualizacao(nome)});
    QCOMPARE(b.home.ui.caixas.size(), antes + 1);
    const plataforma::Caixa &caixa = b.home.ui.caixas.last().caixa;
    QCOMPARE(caixa.texto, primeiraLinha + QStringLiteral("\r\nInstale um visualizador ou abra o arquivo por outro programa:\r\n\r\n")
                              + b.visualizacao(nome));
    QCOMPARE(caixa.icone, plataforma::Icone::Exclamacao);
    QVERIFY(caixa.selecionavel);
    // The temp copy stays in place after the failed open.
    QCOMPARE(conteudoDe(b.visualizacao(nome)), QByteArray("copia"));
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmConsultaArquivo::visualizacaoQueFalha_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("shellAbre");
    QTest::addColumn<QStringList>("abertos");   // relative to the program folder

    // Each name would place the copy outside "temp" or under an odd path. shellAbre is true, so
    // any failure comes from the name, not the shell.
    QTest::newRow("nome que sobe de pasta") << QStringLiteral("../fora.pdf") << true << QStringList{};
    QTest::newRow("nome com barra") << QStringLiteral("sub/fora.pdf") << true << QStringList{};
    QTest::newRow("nome com quebra de linha") << QStringLiteral("a\r\nb.pdf") << true << QStringList{};
}

void TstFrmConsultaArquivo::visualizacaoQueFalha()
{
    QFETCH(QString, nome);
    QFETCH(bool, shellAbre);
    QFETCH(QStringList, abertos);

    FrmConsultaBancada b;
    b.criaCopia(kId, "copia");
    b.home.ui.abrirFunciona = shellAbre;
    b.home.ui.aceitaAvisos(true);
    b.abre();
    // Top-level entries of the user folder before the attempt, compared afterwards to catch stray
    // files.
    const QStringList antes = QDir(b.amb.PathUser()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    b.janela->suVizualisar(kId, nome);

    // reported through the error reporter, like every failing step of the window
    QVERIFY(b.relatado(QStringLiteral("suVizualisar")));
    QStringList esperados;
    for (const QString &a : abertos)
        esperados << b.amb.PathUser() + a;
    QCOMPARE(b.home.ui.documentosAbertos, esperados);
    // nothing lands beside "temp" or "Back"
    QStringList depois = QDir(b.amb.PathUser()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // "temp" is dropped from both lists, "report" only from the after list. A report folder
    // created by the reported failure does not count as a stray file.
    depois.removeAll(QStringLiteral("temp"));
    depois.removeAll(QStringLiteral("report"));
    QStringList base = antes;
    base.removeAll(QStringLiteral("temp"));
    QCOMPARE(depois, base);
    // Concrete escape targets: "../fora.pdf" resolved from "temp" lands here, and "sub/fora.pdf"
    // would land under temp/sub.
    QVERIFY(!QFile::exists(b.amb.PathUser() + QStringLiteral("fora.pdf")));
    QVERIFY(!QFile::exists(b.amb.PathUser() + QStringLiteral("temp/sub/fora.pdf")));
}

void TstFrmConsultaArquivo::tipoProibidoSoSeSalva_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<Resposta>("resposta");
    QTest::addColumn<QString>("destino");   // relative to the test's home; empty: the dialog is cancelled
    QTest::addColumn<QString>("filtro");

    // Cases: a plain exe saved under "salvos". Upper case answered Não, so no dialog. A trailing
    // dot still classed as asp, with the dialog cancelled. A trailing space saved straight into
    // the home root as "x.com".
    QTest::newRow("exe salvo numa pasta") << QStringLiteral("nota.exe") << Resposta::Sim << QStringLiteral("salvos/nota.exe")
                                          << QStringLiteral("Arquivos exe|*.exe");
    QTest::newRow("maiusculas, nao salva") << QStringLiteral("NOTA.VBS") << Resposta::Nao << QString() << QString();
    QTest::newRow("ponto no fim, dialogo cancelado") << QStringLiteral("boleto.asp.") << Resposta::Sim << QString()
                                                     << QStringLiteral("Arquivos asp|*.asp");
    QTest::newRow("espaco no fim") << QStringLiteral("x.com ") << Resposta::Sim << QStringLiteral("x.com")
                                   << QStringLiteral("Arquivos com|*.com");
}

// A name of a type the program classifies as forbidden is never opened, only saved on request.
void TstFrmConsultaArquivo::tipoProibidoSoSeSalva()
{
    QFETCH(QString, nome);
    QFETCH(Resposta, resposta);
    QFETCH(QString, destino);
    QFETCH(QString, filtro);

    FrmConsultaBancada b;
    b.criaCopia(kId, "MZ programa");
    b.abre();
    b.home.ui.responde(resposta);
    QDir().mkpath(b.home.raiz() + QStringLiteral("/salvos"));
    // Absolute target for the save dialog. Empty when nothing is to be written.
    const QString caminho = destino.isEmpty() ? QString() : b.home.raiz() + QLatin1Char('/') + destino;
    if (resposta == Resposta::Sim)
        destino.isEmpty() ? b.home.ui.cancelaSalvar() : b.home.ui.salvarComo(caminho);
    b.janela->suVizualisar(kId, nome);

    // The name is echoed as given, so "x.com " keeps its trailing space in the message.
    QCOMPARE(b.home.ui.textos(), QStringList{QStringLiteral("O arquivo ") + nome
                                             + QStringLiteral(" é de um tipo proibido e não será aberto.\r\nDeseja salvá-lo em uma pasta?")});
    const auto &caixa = b.home.ui.caixas.first().caixa;
    QCOMPARE(caixa.icone, Icone::Exclamacao);
    QCOMPARE(caixa.botoes, plataforma::Botoes::SimNao);
    QCOMPARE(caixa.padrao, Resposta::Nao);
    QVERIFY(b.home.ui.documentosAbertos.isEmpty());
    // A forbidden type never gets a temp copy, so nothing exists under the view path.
    QVERIFY(!QFile::exists(b.visualizacao(nome)));
    QCOMPARE(b.home.ui.dialogosSalvar.size(), resposta == Resposta::Sim ? 1 : 0);
    if (resposta == Resposta::Sim) {
        QCOMPARE(b.home.ui.dialogosSalvar.first().filtro, filtro);
        // The dialog proposes the raw name, untrimmed, in the documents folder.
        QCOMPARE(b.home.ui.dialogosSalvar.first().nomeProposto, nome);
        QCOMPARE(b.home.ui.dialogosSalvar.first().pasta, plataforma::pastaDocumentos());
    }
    if (!caminho.isEmpty())
        QCOMPARE(conteudoDe(caminho), QByteArray("MZ programa"));
    QCOMPARE(QDir(b.home.raiz() + QStringLiteral("/salvos")).entryList(QDir::Files).size(), destino.startsWith(QStringLiteral("salvos")) ? 1 : 0);
    QVERIFY(!b.relatado(QStringLiteral("suVizualisar")));
}

QTEST_MAIN(TstFrmConsultaArquivo)
#include "tst_frmconsulta_arquivo.moc"
