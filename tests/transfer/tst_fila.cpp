// The send queue on a throw-away program folder: the index line byte for byte, the copies in
// "files" and their numbering, two documents in a row, the failures and what they leave behind,
// and the index read back into a table with the clients' names from a scripted directory.
#include "TestHome.h"
#include "platform/Ansi.h"
#include "shell/classAmbiente.h"
#include "transfer/FilaEnvio.h"
#include "transfer/MultiplosEnvios.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The record as the dialog would fill it; valid against the fake clock's 09/03/2011.
struct Registro {
    // Clients are written to the index in this order, joined by "*", so the default gives "12*7"
    // in the first field.
    QList<qint32> clientes{12, 7};
    qint16 tipo = 2;
    QString descricao = QStringLiteral("Balancete de março");
    QString ativacao = QStringLiteral("09/03/2011");
    QString expiracao = QStringLiteral("10/04/2011");
    QString observacao;
    // A zero value still takes its field: it is written as "0", and a fractional one uses a comma,
    // as 1234.5 becomes "1234,5" in the pagamento row.
    double valor = 0;
    QString vencimento;
    // Decides whether preenche makes the second Avisar call; the rows show the ninth field as "2"
    // when it is true and "0" when it is false.
    bool avisoTodos = true;
};
// Registered so that the record can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Registro)

namespace {

// The two documents have different contents, so each copy in "files" can be matched to the
// document it came from.
const QByteArray kConteudo = QByteArrayLiteral("%PDF-1.4 balancete de março\n%%EOF\n");
const QByteArray kOutroConteudo = QByteArrayLiteral("%PDF-1.4 folha de pagamento\n%%EOF\n");
// The expected messages for a queueing that fails after validation and for a queue that cannot be
// loaded.
const QString kIndefinido = QStringLiteral("Erro indefinido durante o enfileiramento!");
const QString kProblemas = QStringLiteral("Problemas ao carregar a fila!");

// Runs the dialog's steps on the environment's sender in order: Try, then the setters, then the
// notices, and Validar last, so that Validado() holds. It is called again in some tests to replace
// the default record before queueing.
void preenche(classAmbiente &a, const Registro &r)
{
    a.pasta = QStringLiteral("11|0|0|0|0|");
    classEnviar &e = a.Enviar;
    e.Try();
    for (const qint32 c : r.clientes)
        e.AddCliente(c);
    e.setTipoArquivo(r.tipo);
    e.setDescricao(r.descricao);
    e.setAtivacao(r.ativacao);
    e.setExpiracao(r.expiracao);
    e.setObservacao(r.observacao);
    e.setValor(r.valor);
    e.setVencimento(r.vencimento);
    // Always called, whatever avisoTodos says; only the second call depends on the record.
    e.Avisar(false, std::nullopt, true);
    if (r.avisoTodos)
        e.Avisar(true);
    e.Validar(QStringLiteral("Balancete.pdf"));
}

// a table row: the fields given, the rest empty
QStringList linha(QStringList campos)
{
    // Pads with empty strings, or cuts, to the eleven columns of a loaded table row, so the
    // expectations list only the fields they care about.
    campos.resize(11);
    return campos;
}

// A file that cannot be opened reads as a null array, so a missing index compares equal to
// QByteArray().
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so tests can plant copies and indexes before the queue has
// ever made its folders.
void grava(const QString &caminho, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Each instance gets its own throw-away home, so the tests share no files.
struct FilaBancada {
    TestHome home;
    // Must stay declared after home and before amb: members are built in declaration order, and
    // amb is built from these services.
    plataforma::Servicos servicos = home.servicos();
    // Built from the bench's services. A second environment built from the same services, as in
    // falhas, works on the same program folder.
    classAmbiente amb{servicos};
    QString doc;
    QString outro;

    // With criaPrograma false the program folder does not exist yet. This is the first-use case in
    // pastaDeCopias and carregaFila, which check that queueing or loading creates it.
    explicit FilaBancada(bool criaPrograma = true, const QString &nomeDoc = QStringLiteral("Balancete Março.pdf"))
    {
        if (criaPrograma)
            home.criaPastaPrograma();
        // The document sits in "spool" under the name given, so index rows can test how the stored
        // name is derived from the file name.
        doc = home.criaArquivo(QStringLiteral("spool/") + nomeDoc, kConteudo);
        outro = home.criaArquivo(QStringLiteral("outros/Folha.pdf"), kOutroConteudo);
        amb.setArquivo(doc);
        amb.setTipo(doc);
        // Leaves a validated default record, so a test can queue at once or call preenche again to
        // replace it.
        preenche(amb, Registro{});
    }

    // "queqe" is the folder name as the queue uses it. The copies and the index "vrmf.rlx" both
    // live under it.
    QString fila() const { return home.pastaPrograma() + QStringLiteral("queqe/"); }
    QString arquivos() const { return fila() + QStringLiteral("files/"); }
    QString indice() const { return fila() + QStringLiteral("vrmf.rlx"); }
    QByteArray bytesIndice() const { return le(indice()); }
    // Sorted by name, so "file1000" comes before "file998" in the expected lists.
    QStringList copias() const { return QDir(arquivos()).entryList(QDir::Files, QDir::Name); }

    bool enfileira(const QStringList &lista)
    {
        // Clears the list first, so each call queues only the files given, not the ones from an
        // earlier call.
        amb.LimpaListaArquivos();
        for (const QString &c : lista)
            amb.AddListaArquivos(c);
        return amb.Enfileirar();
    }

    // the directory in its user form: clients 3 and 7, no wallets, no users
    void diretorio(bool disponivel)
    {
        // The reply ignores the request body, and the fake keeps the requested URLs in
        // home.http.urls. An empty reply stands for a directory that cannot be reached.
        home.http.resposta = [disponivel](const QByteArray &) {
            return disponivel ? plataforma::paraAnsi(QStringLiteral(
                                    "Vorlin Printer|*+4|*+3>@%1>@%Auto Peças Rodovia<!#7>@%1>@%Bazar Três Irmãos|*+6"))
                              : QByteArray();
        };
    }
};

// Each data slot feeds the slot of the same name, which runs once per row.
class TstFila : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linhaDoIndice_data();
    void linhaDoIndice();
    void doisDocumentos_data();
    void doisDocumentos();
    void pastaDeCopias_data();
    void pastaDeCopias();
    void indiceCortado();
    void falhas_data();
    void falhas();
    void carregaFila_data();
    void carregaFila();
    void carregaOQueFoiEnfileirado();
    void dadosAoLado();
    void retira_data();
    void retira();
    void nomeDeCopiaHostil_data();
    void nomeDeCopiaHostil();
};

void TstFila::linhaDoIndice_data()
{
    QTest::addColumn<Registro>("registro");
    QTest::addColumn<QString>("nomeDoc");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QByteArray>("esperada");

    // A CRLF in the observation is stored as "@|-", so one record stays on one index line.
    Registro tipico;
    tipico.observacao = QStringLiteral("Conferir\r\nassinar");
    // The first copy of an empty queue is "file001". The ninth field is "2" because avisoTodos is
    // true, and the record ends with a trailing separator before CRLF.
    QTest::newRow("típico") << tipico << QStringLiteral("Balancete Março.pdf") << QString()
                            << QByteArray("12*7>@%file001>@%Balancete Mar\xe7o.pdf>@%2>@%Balancete de mar\xe7o>@%"
                                          "09/03/2011>@%10/04/2011>@%Conferir@|-assinar>@%2>@%0>@%>@%\r\n");

    Registro pagamento;
    pagamento.clientes = {3};
    pagamento.tipo = 0;
    pagamento.descricao = QStringLiteral("DARF");
    pagamento.ativacao.clear();
    pagamento.expiracao.clear();
    pagamento.valor = 1234.5;
    pagamento.vencimento = QStringLiteral("20/03/2011");
    pagamento.avisoTodos = false;
    // Empty activation and expiry still take their fields, giving ">@%>@%" in a row. The ninth
    // field is "0" because the second Avisar call was skipped.
    QTest::newRow("pagamento com valor e vencimento")
        << pagamento << QStringLiteral("Guia DARF.pdf") << QString()
        << QByteArray("3>@%file001>@%Guia DARF.pdf>@%0>@%DARF>@%>@%>@%>@%0>@%1234,5>@%20/03/2011>@%\r\n");

    // the text box gives bare line feeds
    Registro digitada;
    // Each bare LF, including the one at the very end, becomes "@|-", the same as CRLF does.
    digitada.observacao = QStringLiteral("linha 1\nlinha 2\n");
    QTest::newRow("observação digitada") << digitada << QStringLiteral("Balancete Março.pdf") << QString()
                                         << QByteArray("12*7>@%file001>@%Balancete Mar\xe7o.pdf>@%2>@%Balancete de mar\xe7o>@%"
                                                       "09/03/2011>@%10/04/2011>@%linha 1@|-linha 2@|->@%2>@%0>@%>@%\r\n");

    Registro separadores;
    separadores.descricao = QStringLiteral("Nota >@% 1");
    separadores.observacao = QStringLiteral("a>@%b\r\nc");
    // Inside the texts, ">@%" is written as ">_%" so it cannot split fields. The newline in the
    // file name becomes a space in the stored name, "Nota 1.pdf".
    QTest::newRow("separador e quebra de linha nos textos")
        << separadores << QStringLiteral("Nota\n1.pdf") << QString()
        << QByteArray("12*7>@%file001>@%Nota 1.pdf>@%2>@%Nota >_% 1>@%09/03/2011>@%10/04/2011>@%a>_%b@|-c>@%2>@%0>@%>@%\r\n");

    // A title replaces the document's name in the third field: "Balanço Anual" is stored as
    // "Balanço Anual.pdf", and the file on disk keeps its own name.
    QTest::newRow("com título") << Registro{} << QStringLiteral("Balancete Março.pdf") << QStringLiteral("Balanço Anual")
                                << QByteArray("12*7>@%file001>@%Balan\xe7o Anual.pdf>@%2>@%Balancete de mar\xe7o>@%"
                                              "09/03/2011>@%10/04/2011>@%>@%2>@%0>@%>@%\r\n");
}

void TstFila::linhaDoIndice()
{
    QFETCH(Registro, registro);
    QFETCH(QString, nomeDoc);
    QFETCH(QString, titulo);
    QFETCH(QByteArray, esperada);
    FilaBancada b(true, nomeDoc);
    // Replaces the bench's default record with the row's record before the environment is checked
    // and queued.
    preenche(b.amb, registro);
    QVERIFY(b.amb.Enviar.Validado());
    // An empty title, as in most rows, keeps the document's own name in the third field.
    b.amb.setTitulo(titulo);

    QVERIFY(b.enfileira({b.doc}));
    QCOMPARE(b.bytesIndice(), esperada);
    QVERIFY(b.amb.Enfileirado());
    QCOMPARE(b.amb.Erro(), QString());
}

void TstFila::doisDocumentos_data()
{
    QTest::addColumn<bool>("umaLista");
    QTest::newRow("uma lista com os dois") << true;
    QTest::newRow("um depois do outro") << false;
}

void TstFila::doisDocumentos()
{
    QFETCH(bool, umaLista);
    FilaBancada b;
    if (umaLista) {
        // The empty entry between the two documents is skipped. Queueing two documents at once, or
        // one after the other, must give the same copies and index.
        QVERIFY(b.enfileira({b.doc, QString(), b.outro}));
    } else {
        QVERIFY(b.enfileira({b.doc}));
        QVERIFY(b.enfileira({b.outro}));
    }

    // The numbering carries on across calls: the second queueing finds file001 and the index that
    // names it, so it takes file002.
    QCOMPARE(b.copias(), QStringList({QStringLiteral("file001"), QStringLiteral("file002")}));
    QCOMPARE(le(b.arquivos() + QStringLiteral("file001")), kConteudo);
    QCOMPARE(le(b.arquivos() + QStringLiteral("file002")), kOutroConteudo);
    const QByteArray resto = "2>@%Balancete de mar\xe7o>@%09/03/2011>@%10/04/2011>@%>@%2>@%0>@%>@%\r\n";
    // Both lines repeat the same record and differ only in the copy and the stored name.
    QCOMPARE(b.bytesIndice(), "12*7>@%file001>@%Balancete Mar\xe7o.pdf>@%" + resto + "12*7>@%file002>@%Folha.pdf>@%" + resto);
    // the environment's document is the last one queued
    QCOMPARE(b.amb.arquivo(), b.outro);
    QVERIFY(b.amb.Enfileirado());
}

void TstFila::pastaDeCopias_data()
{
    QTest::addColumn<bool>("criaPrograma");
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<bool>("comIndice");
    QTest::addColumn<QStringList>("depois");
    QTest::addColumn<QString>("nova");

    // Queueing creates the missing program and queue folders and starts numbering at file001.
    QTest::newRow("primeiro uso, sem a pasta do programa")
        << false << QStringList() << false << QStringList{QStringLiteral("file001")} << QStringLiteral("file001");
    // With an index present, a file not named like a copy ("x.tmp") is deleted. Numbering follows
    // the highest number, 7, not the count of files, so the new copy is file008.
    QTest::newRow("intruso apagado, a numeração segue")
        << true << QStringList{QStringLiteral("file007"), QStringLiteral("x.tmp"), QStringLiteral("file003")} << true
        << QStringList{QStringLiteral("file003"), QStringLiteral("file007"), QStringLiteral("file008")} << QStringLiteral("file008");
    // Without an index, the old copies are removed and numbering starts again at file001.
    QTest::newRow("cópias sem índice são de uma fila já enviada")
        << true << QStringList{QStringLiteral("file007"), QStringLiteral("file003")} << false
        << QStringList{QStringLiteral("file001")} << QStringLiteral("file001");
    // The number is padded to three digits and grows past them: 999 + 1 gives "file1000".
    QTest::newRow("depois de file999 vem file1000")
        << true << QStringList{QStringLiteral("file998"), QStringLiteral("file999")} << true
        << QStringList{QStringLiteral("file1000"), QStringLiteral("file998"), QStringLiteral("file999")} << QStringLiteral("file1000");
    // Numbers are compared as numbers: "file999" sorts after "file1000" as text, yet the next copy
    // is file1001.
    QTest::newRow("file1000 não é sobrescrito")
        << true << QStringList{QStringLiteral("file999"), QStringLiteral("file1000")} << true
        << QStringList{QStringLiteral("file1000"), QStringLiteral("file1001"), QStringLiteral("file999")} << QStringLiteral("file1001");
}

void TstFila::pastaDeCopias()
{
    QFETCH(bool, criaPrograma);
    QFETCH(QStringList, existentes);
    QFETCH(bool, comIndice);
    QFETCH(QStringList, depois);
    QFETCH(QString, nova);
    FilaBancada b(criaPrograma);
    // The old index line names file003 whatever copies exist, so the numbering is shown to come
    // from the files in the folder.
    const QByteArray antigo = "3>@%file003>@%antigo.pdf>@%2>@%a>@%>@%>@%>@%0>@%0>@%>@%\r\n";
    for (const QString &nome : existentes)
        grava(b.arquivos() + nome, nome.toLatin1());
    if (comIndice)
        grava(b.indice(), antigo);

    QVERIFY(b.enfileira({b.doc}));
    QCOMPARE(b.copias(), depois);
    QCOMPARE(le(b.arquivos() + nova), kConteudo);
    for (const QString &nome : depois) {
        if (nome != nova)
            QCOMPARE(le(b.arquivos() + nome), nome.toLatin1());
    }
    const QByteArray indice = b.bytesIndice();
    // The old index is kept byte for byte and the new record is appended after it.
    QCOMPARE(indice.startsWith(antigo), comIndice);
    QVERIFY(indice.endsWith(">@%\r\n"));
    QCOMPARE(plataforma::deAnsi(indice).split(QStringLiteral("\r\n")).value(comIndice ? 1 : 0).section(QStringLiteral(">@%"), 1, 1),
             nova);
}

// A write cut short left a line without its break: the next record still gets a line of its own.
void TstFila::indiceCortado()
{
    FilaBancada b;
    // file001 exists, so the new copy becomes file002 even though its index line was cut off.
    grava(b.arquivos() + QStringLiteral("file001"), kOutroConteudo);
    grava(b.indice(), "3>@%file001>@%cortad");

    QVERIFY(b.enfileira({b.doc}));
    // CRLF is added to the cut line before the new record, and the cut line's own bytes are kept.
    QCOMPARE(b.bytesIndice(), "3>@%file001>@%cortad\r\n12*7>@%file002>@%Balancete Mar\xe7o.pdf>@%2>@%Balancete de mar\xe7o>@%"
                              "09/03/2011>@%10/04/2011>@%>@%2>@%0>@%>@%\r\n");
}

void TstFila::falhas_data()
{
    QTest::addColumn<bool>("valido");
    QTest::addColumn<bool>("limpa");
    QTest::addColumn<QStringList>("lista");   // "doc", "outro", "falta" or empty
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QStringList>("novasCopias");

    const QString falta = QStringLiteral("falta");
    const QString doc = QStringLiteral("doc");
    // Try and Validar run again with nothing set in between, and this row expects the validation
    // message instead of the undefined error.
    QTest::newRow("registro não validado") << false << true << QStringList{QString(), doc}
                                           << QStringLiteral("Não foi possível validar o arquivo!") << QStringList();
    QTest::newRow("lista nunca preenchida") << true << false << QStringList() << kIndefinido << QStringList();
    // A list whose only entry is empty counts as having no file and gives the undefined error.
    QTest::newRow("lista só com a entrada vazia") << true << true << QStringList{QString()} << kIndefinido << QStringList();
    QTest::newRow("arquivo inexistente") << true << true << QStringList{QString(), falta} << kIndefinido << QStringList();
    // The first document is copied to file002 and its line is appended before the missing one
    // fails. Both stay behind, and Enfileirado is still cleared.
    QTest::newRow("o segundo arquivo falta") << true << true << QStringList{QString(), doc, falta} << kIndefinido
                                             << QStringList{QStringLiteral("file002")};
}

void TstFila::falhas()
{
    QFETCH(bool, valido);
    QFETCH(bool, limpa);
    QFETCH(QStringList, lista);
    QFETCH(QString, mensagem);
    QFETCH(QStringList, novasCopias);
    FilaBancada b;
    // a first document queued fine: the failure must leave it alone and clear Enfileirado
    QVERIFY(b.enfileira({b.outro}));
    QVERIFY(b.amb.Enfileirado());
    const QByteArray antes = b.bytesIndice();
    // a list never filled needs an environment that has not queued yet
    classAmbiente novo{b.servicos};
    preenche(novo, Registro{});
    // Rows that clear the list use the bench's environment, which has already queued. The others
    // use the fresh one.
    classAmbiente &a = limpa ? b.amb : novo;
    if (!valido) {
        a.Enviar.Try();
        a.Enviar.Validar(QStringLiteral("Balancete.pdf"));
    }

    if (limpa)
        a.LimpaListaArquivos();
    for (const QString &e : lista)
        a.AddListaArquivos(e == QLatin1String("doc") ? b.doc
                               : e == QLatin1String("falta") ? b.home.raiz() + QStringLiteral("/spool/sumiu.pdf")
                                                             : e);
    QVERIFY(!a.Enfileirar());
    QCOMPARE(a.Erro(), mensagem);
    QVERIFY(!a.Enfileirado());
    // file001 from the earlier queueing survives every failure. Only the row where the second file
    // is missing adds file002.
    QCOMPARE(b.copias(), QStringList{QStringLiteral("file001")} + novasCopias);
    // records appended before the fault stay; nothing else is written
    const QByteArray depois = b.bytesIndice();
    QVERIFY(depois.startsWith(antes));
    // One CRLF for the earlier record, plus one for each copy made before the failure.
    QCOMPARE(depois.count("\r\n"), 1 + novasCopias.size());
}

void TstFila::carregaFila_data()
{
    QTest::addColumn<QByteArray>("indice");   // null: no index
    QTest::addColumn<bool>("diretorio");
    QTest::addColumn<QList<QStringList>>("esperado");
    QTest::addColumn<bool>("erro");

    // A record with one client. Its table row puts that client's name from the scripted directory
    // in the first column.
    const QByteArray linha3 = "3>@%file001>@%a.pdf>@%2>@%d>@%>@%>@%>@%0>@%0>@%>@%\r\n";
    QTest::newRow("sem índice") << QByteArray() << true << QList<QStringList>() << true;
    // An empty index loads as a single empty row with no error, and no request is made.
    QTest::newRow("índice vazio, sem consultar o diretório") << QByteArray("") << false << QList<QStringList>{linha({})} << false;
    // An index with lines but an empty directory reply sets the error and returns no rows.
    QTest::newRow("diretório indisponível") << linha3 << false << QList<QStringList>() << true;
    // A single known client shows its directory name, a list of two shows "(2)Empresas" whether
    // joined by "*" or by "@|-", and the unknown client 99 keeps its number. The table ends with
    // one empty row.
    QTest::newRow("rótulos das empresas")
        << linha3 + "3*7>@%file002>@%b.pdf>@%2>@%e>@%>@%>@%>@%0>@%0>@%>@%\r\n"
                    "5@|-9@|->@%file003>@%c.pdf>@%2>@%f>@%>@%>@%>@%0>@%0>@%>@%\r\n"
                    "99>@%file004>@%d.pdf>@%2>@%g>@%>@%>@%>@%0>@%0>@%>@%\r\n"
        << true
        << QList<QStringList>{
               linha({QStringLiteral("Auto Peças Rodovia"), QStringLiteral("file001"), QStringLiteral("a.pdf"), QStringLiteral("2"),
                      QStringLiteral("d"), {}, {}, {}, QStringLiteral("0"), QStringLiteral("0")}),
               linha({QStringLiteral("(2)Empresas"), QStringLiteral("file002"), QStringLiteral("b.pdf"), QStringLiteral("2"),
                      QStringLiteral("e"), {}, {}, {}, QStringLiteral("0"), QStringLiteral("0")}),
               linha({QStringLiteral("(2)Empresas"), QStringLiteral("file003"), QStringLiteral("c.pdf"), QStringLiteral("2"),
                      QStringLiteral("f"), {}, {}, {}, QStringLiteral("0"), QStringLiteral("0")}),
               linha({QStringLiteral("99"), QStringLiteral("file004"), QStringLiteral("d.pdf"), QStringLiteral("2"),
                      QStringLiteral("g"), {}, {}, {}, QStringLiteral("0"), QStringLiteral("0")}),
               linha({})}
        << false;
    // Damaged lines still load: a short line fills only the columns it has, bytes that are not
    // text come back as characters, a blank line is an empty row, and the last line, without a
    // break, loads as well.
    QTest::newRow("índice danificado")
        << QByteArray("7>@%file001>@%curto\r\n\xff lixo") + QByteArray(1, '\0') + "\r\n\r\n3>@%file002>@%sem fim>@%2" << true
        << QList<QStringList>{linha({QStringLiteral("Bazar Três Irmãos"), QStringLiteral("file001"), QStringLiteral("curto")}),
                              linha({QStringLiteral("ÿ lixo") + QChar(0)}), linha({}),
                              linha({QStringLiteral("Auto Peças Rodovia"), QStringLiteral("file002"), QStringLiteral("sem fim"),
                                     QStringLiteral("2")}),
                              linha({})}
        << false;
}

void TstFila::carregaFila()
{
    QFETCH(QByteArray, indice);
    QFETCH(bool, diretorio);
    QFETCH(QList<QStringList>, esperado);
    QFETCH(bool, erro);
    // No program folder beforehand, so loading alone must create the queue folder.
    FilaBancada b(false);
    b.diretorio(diretorio);
    // A null index means the file is never written. QByteArray("") is not null, so it writes an
    // empty index.
    if (!indice.isNull())
        grava(b.indice(), indice);

    bool pErro = false;
    // Loading returns the table and reports failure through pErro instead of the return value.
    QCOMPARE(b.amb.CarregaFila(pErro), esperado);
    QCOMPARE(pErro, erro);
    if (erro)
        QCOMPARE(b.amb.Erro(), kProblemas);
    // the program folder and the queue folder are there now
    QVERIFY(QDir(b.fila()).exists());
    // the directory is fetched in its user form, only for a queue with lines
    for (const QByteArray &url : b.home.http.urls)
        QVERIFY(url.contains("printer/sincroniza.asp?") && url.contains("&u=1"));
    // A null index is also empty, so neither the missing nor the empty index may cause any
    // request.
    QCOMPARE(b.home.http.urls.isEmpty(), indice.isEmpty());
}

void TstFila::carregaOQueFoiEnfileirado()
{
    FilaBancada b;
    Registro primeiro;
    primeiro.clientes = {7};
    primeiro.observacao = QStringLiteral("Conferir\r\nassinar");
    // Replaces the default record for the first queueing, giving one client and an observation
    // with a line break.
    preenche(b.amb, primeiro);
    QVERIFY(b.enfileira({b.doc}));
    Registro segundo;
    segundo.clientes = {3, 7};
    segundo.descricao = QStringLiteral("Folha de março");
    // The second record is set after the first was queued. Each line keeps the record that was
    // current when it was queued.
    preenche(b.amb, segundo);
    QVERIFY(b.enfileira({b.outro}));
    // Set only now, because queueing does not consult the directory.
    b.diretorio(true);

    bool pErro = false;
    const QList<QStringList> tabela = b.amb.CarregaFila(pErro);
    QVERIFY(!pErro);
    // Loaded fields stay as stored: the observation comes back with "@|-", not with its line
    // break.
    const QList<QStringList> esperado{
        linha({QStringLiteral("Bazar Três Irmãos"), QStringLiteral("file001"), QStringLiteral("Balancete Março.pdf"), QStringLiteral("2"),
               QStringLiteral("Balancete de março"), QStringLiteral("09/03/2011"), QStringLiteral("10/04/2011"),
               QStringLiteral("Conferir@|-assinar"), QStringLiteral("2"), QStringLiteral("0"), QString()}),
        linha({QStringLiteral("(2)Empresas"), QStringLiteral("file002"), QStringLiteral("Folha.pdf"), QStringLiteral("2"),
               QStringLiteral("Folha de março"), QStringLiteral("09/03/2011"), QStringLiteral("10/04/2011"), QString(),
               QStringLiteral("2"), QStringLiteral("0"), QString()}),
        linha({})};
    QCOMPARE(tabela, esperado);
}

// What the line has no room for, and the two texts as typed, wait beside it for the sender.
void TstFila::dadosAoLado()
{
    FilaBancada b;
    Registro r;
    r.descricao = QStringLiteral("Nota >@% 1");
    r.observacao = QStringLiteral("linha 1\nlinha @|- 2");
    preenche(b.amb, r);
    // Only the second of the five parameters is set, and it must come back in position 1 of the
    // stored array.
    b.amb.Enviar.setParametro2(QStringLiteral("03/2011"));
    // Set after preenche, which writes its own pasta value. The later value is the one the data
    // must hold.
    b.amb.pasta = QStringLiteral("11|31|0|0|0|");
    b.amb.UsuariosId = QStringLiteral("12|30*7|41");
    b.amb.Email = QStringLiteral("S");
    // Both documents go in one call, so both copies must carry the same side data.
    QVERIFY(b.enfileira({b.doc, b.outro}));

    const transferencia::FilaEnvio fila = b.amb.Fila();
    for (const QString &copia : {QStringLiteral("file001"), QStringLiteral("file002")}) {
        // Reads the side data for one copy and yields nothing when there is none.
        const auto dados = fila.LeDados(copia);
        QVERIFY2(dados, qPrintable(copia));
        QCOMPARE(dados->pasta, QStringLiteral("11|31|0|0|0|"));
        QCOMPARE(dados->usuariosId, QStringLiteral("12|30*7|41"));
        QCOMPARE(dados->email, QStringLiteral("S"));
        // The other four parameters come back as empty strings.
        QCOMPARE(dados->parametros, (std::array<QString, 5>{QString(), QStringLiteral("03/2011"), {}, {}, {}}));
        QCOMPARE(dados->descricao, r.descricao);
        // The side data keeps the texts as typed: the LF and the literal "@|-" survive, even
        // though the index line cannot hold them.
        QCOMPARE(dados->observacao, r.observacao);
        QCOMPARE(dados->enfileiradoEm, QStringLiteral("09/03/2011"));
        QVERIFY(!dados->enviando);
        QCOMPARE(dados->falha, QString());
    }
    QList<transferencia::EntradaFila> entradas;
    QVERIFY(fila.Entradas(entradas));
    QCOMPARE(entradas.size(), 2);
    QCOMPARE(entradas.at(1).copia(), QStringLiteral("file002"));
    // Entradas gives the fields of the index line, where the description still has its separator
    // written as ">_%".
    QCOMPARE(entradas.at(1).campos.value(4), QStringLiteral("Nota >_% 1"));
}

void TstFila::retira_data()
{
    QTest::addColumn<QByteArray>("indice");
    QTest::addColumn<QString>("copia");
    QTest::addColumn<QByteArray>("depois");   // null: no index any more
    QTest::addColumn<QStringList>("ficam");   // copies (and their data) left

    const QByteArray l1 = "3>@%file001>@%a.pdf>@%2>@%Guia>@%>@%>@%>@%0>@%0>@%>@%";
    const QByteArray l2 = "7>@%file002>@%b\xe7.pdf>@%2>@%Folha>@%>@%>@%x@|-y>@%2>@%0>@%>@%";
    const QByteArray l3 = "3*7>@%file003>@%c.pdf>@%2>@%Nota>@%>@%>@%>@%0>@%0>@%>@%";
    const QStringList todas{QStringLiteral("file001"), QStringLiteral("file002"), QStringLiteral("file003")};
    // Removing a middle line leaves the lines on either side byte for byte, and deletes only that
    // copy.
    QTest::newRow("a do meio") << l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n" << QStringLiteral("file002")
                               << l1 + "\r\n" + l3 + "\r\n" << QStringList{todas.at(0), todas.at(2)};
    // every other line keeps its bytes: a bare line feed, a line without copy, one without its break
    QTest::newRow("a primeira, as outras como estão")
        << l1 + "\n" + l2 + "\r\nlixo\r\n" + l3 << QStringLiteral("file001") << l2 + "\r\nlixo\r\n" + l3
        << QStringList{todas.at(1), todas.at(2)};
    // A copy that no line names is still deleted with its data, and the index is left as it was.
    QTest::newRow("fora do índice: só a cópia sai") << l1 + "\r\n" + l3 + "\r\n" << QStringLiteral("file002")
                                                    << l1 + "\r\n" + l3 + "\r\n" << QStringList{todas.at(0), todas.at(2)};
    // an empty queue has no index; copies no line names are the next queueing's to clear
    QTest::newRow("a última") << l2 + "\r\nlixo\r\n" << QStringLiteral("file002") << QByteArray()
                              << QStringList{todas.at(0), todas.at(2)};
}

void TstFila::retira()
{
    QFETCH(QByteArray, indice);
    QFETCH(QString, copia);
    QFETCH(QByteArray, depois);
    QFETCH(QStringList, ficam);
    FilaBancada b;
    grava(b.indice(), indice);
    // The side data lives in "dados", one JSON file per copy, and is removed together with the
    // copy.
    const QString dados = b.fila() + QStringLiteral("dados/");
    for (const QString &c : {QStringLiteral("file001"), QStringLiteral("file002"), QStringLiteral("file003")}) {
        grava(b.arquivos() + c, c.toLatin1());
        // Every copy gets data, so the listing below shows which data files were removed with
        // their copies.
        grava(dados + c + QStringLiteral(".json"), "{}");
    }

    // Retira returns true in every row, including the one whose copy no line names.
    QVERIFY(b.amb.Fila().Retira(copia));
    // Removing the last line that names a copy deletes the index, even when a line with no copy is
    // left.
    QCOMPARE(QFile::exists(b.indice()), !depois.isNull());
    QCOMPARE(b.bytesIndice(), depois);
    QCOMPARE(b.copias(), ficam);
    QStringList jsons;
    for (const QString &c : ficam)
        jsons << c + QStringLiteral(".json");
    // The data left matches the copies left, one JSON file each.
    QCOMPARE(QDir(dados).entryList(QDir::Files, QDir::Name), jsons);
    // the rewrite leaves nothing of its own behind
    QCOMPARE(QDir(b.fila()).entryList(QDir::Files), depois.isNull() ? QStringList() : QStringList{QStringLiteral("vrmf.rlx")});
}

void TstFila::nomeDeCopiaHostil_data()
{
    QTest::addColumn<QString>("copia");
    QTest::newRow("pasta acima") << QStringLiteral("../x");
    QTest::newRow("o próprio índice") << QStringLiteral("../vrmf.rlx");
    QTest::newRow("fora do programa") << QStringLiteral("../../x");
    QTest::newRow("subpasta") << QStringLiteral("sub/x");
    QTest::newRow("barra invertida") << QStringLiteral("..\\x");
    QTest::newRow("ponto-ponto") << QStringLiteral("..");
    QTest::newRow("unidade") << QStringLiteral("C:x");
}

// A damaged or hostile index names the copy of its line: through that name nothing outside the
// queue's plain copies is read, written, sent or deleted (its data, the send list, the send, the
// removal), and the other lines keep working.
void TstFila::nomeDeCopiaHostil()
{
    QFETCH(QString, copia);
    FilaBancada b;
    b.diretorio(true);
    const QByteArray l1 = "3>@%file001>@%a.pdf>@%2>@%Guia>@%>@%>@%>@%0>@%0>@%>@%";
    const QByteArray l3 = "7>@%file003>@%c.pdf>@%2>@%Nota>@%>@%>@%>@%0>@%0>@%>@%";
    // Only the copy field changes between rows, so any difference in behaviour comes from the name
    // alone.
    const QByteArray hostil = "3>@%" + copia.toLatin1() + ">@%x.pdf>@%2>@%Guia>@%>@%>@%>@%0>@%0>@%>@%";
    grava(b.indice(), l1 + "\r\n" + hostil + "\r\n" + l3 + "\r\n");
    grava(b.arquivos() + QStringLiteral("file001"), "1");
    grava(b.arquivos() + QStringLiteral("file003"), "3");
    // what the name would reach from "files" and from "dados": a document, and data that reads
    transferencia::DadosEnvio alheios;
    // Given a description so that, if it were read through the hostile name, it would differ from
    // empty data.
    alheios.descricao = QStringLiteral("vítima");
    QMap<QString, QByteArray> vitimas;
    // Places a document where the name would lead from "files", and readable data where it would
    // lead from "dados", once each path is resolved.
    for (const auto &[alvo, bytes] : {std::pair{b.arquivos() + copia, QByteArray("%PDF vítima")},
                                      std::pair{b.fila() + QStringLiteral("dados/") + copia + QStringLiteral(".json"), alheios.json()}}) {
        const QString caminho = QDir::cleanPath(alvo);
        // Skipped when the path resolves to the index itself or to an existing folder, as ".."
        // does from "files". Writing there would break the test setup instead of making a target.
        if (caminho == QDir::cleanPath(b.indice()) || QFileInfo(caminho).isDir())
            continue;
        grava(caminho, bytes);
        vitimas.insert(caminho, bytes);
    }
    const transferencia::FilaEnvio fila = b.amb.Fila();

    // Reading and writing side data are both refused for this name, whatever sits at the resolved
    // path.
    QVERIFY(!fila.LeDados(copia));
    QVERIFY(!fila.GravaDados(copia, transferencia::DadosEnvio{}));
    int transferencias = 0;
    // The first callback counts how many times a transfer starts, so the test can prove none
    // began.
    transferencia::MultiplosEnvios envios(b.amb, {[&transferencias] { ++transferencias; }, {}});
    QVERIFY(envios.Carrega());
    QCOMPARE(envios.Itens().size(), 3);
    // The hostile line still loads as the middle item, with the state SemCopia, between the two
    // lines that work.
    QCOMPARE(envios.Itens().at(1).situacao, transferencia::MultiplosEnvios::Situacao::SemCopia);
    // Asks for the hostile copy only. Nothing is sent and no transfer is started.
    const transferencia::MultiplosEnvios::Resultado r = envios.Envia({copia}, true);
    QCOMPARE(r.enviados, 0);
    QCOMPARE(transferencias, 0);
    // Returns true and drops the line, while each planted file keeps the bytes checked below.
    QVERIFY(fila.Retira(copia));
    for (auto v = vitimas.cbegin(); v != vitimas.cend(); ++v)
        QCOMPARE(le(v.key()), v.value());
    // Only the hostile line is gone, and the lines around it keep their bytes.
    QCOMPARE(b.bytesIndice(), l1 + "\r\n" + l3 + "\r\n");
    // ("C:x" is a name in "files" the queue never made, so never takes)
    QCOMPARE(b.copias().filter(QStringLiteral("file")), (QStringList{QStringLiteral("file001"), QStringLiteral("file003")}));

    // After the hostile removal, a normal removal still works on the same index.
    QVERIFY(fila.Retira(QStringLiteral("file001")));
    QCOMPARE(b.bytesIndice(), l3 + "\r\n");
    QCOMPARE(b.copias().filter(QStringLiteral("file")), QStringList{QStringLiteral("file003")});
}

QTEST_GUILESS_MAIN(TstFila)
#include "tst_fila.moc"
