// The environment object's side of the history against scripted replies: the query object handed
// the session values while it exists, and BArquivo: the request, the copy written byte for byte
// into "Back", and every way it fails; with the real HTTP client, every way a download can go
// wrong on the wire, none of which leaves a copy.
#include "ServidorRoteirizado.h"
#include "TestHome.h"
#include "history/CopiaLocal.h"
#include "platform/CurlHttp.h"
#include "shell/classAmbiente.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Runs classAmbiente's history calls against scripted HTTP replies in a temporary home, and once
// against a local scripted server through CurlHttp. The query object exists only between
// Consulta_Iniciar and Consulta_Finalizar, and it reads LastIds when it is created. BArquivo
// requests consulta_b.asp with the login, the session and the escaped id, and writes the body
// under PathUser()/Back with the raw id as the file name. On failure it returns false, leaves any
// older copy in place and puts the cause in Erro(). Each test builds its own Bancada, so no state
// crosses tests, and this constant is BArquivo's failure text, spelled as the program spells it,
// alone or as the first line before a cause.
const QString kNaoEncontrado = QStringLiteral("Arquivo não encontrador!");

// Every byte value from 0 to 255 once, then a fixed run of control and high bytes, then 3000 bytes
// of 0xE7. Newline translation, text decoding or truncation at a zero byte would each change the
// saved copy.
QByteArray todosOsBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes + QByteArrayLiteral("\r\n\n\r\x00\x80\x81\x8d\x8f\x90\x9d") + QByteArray(3000, char(0xE7));
}

// Reads a whole file. A missing or unreadable file yields the marker <ausente>, which no test
// expects, so a failed comparison prints a readable value instead of an empty one.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// One environment on a temporary home with scripted HTTP. URLBase ends in a slash, and session 77
// and login 5 reappear as s=77 and l=5 in every expected URL. Members are built in declaration
// order, so home exists before servicos and amb are taken from it.
struct Bancada {
    Bancada() : servicos(home.servicos()), amb(servicos)
    {
        home.config->grava(QStringLiteral("Config"), QStringLiteral("URLBase"), QStringLiteral("http://portal.test/"));
        amb.lngSessao = 77;
        amb.lngLogin_ID = 5;
    }
    // Path where BArquivo is expected to keep the copy of an id: the id itself as the file name
    // inside Back under PathUser().
    QString copia(const QString &id) const { return amb.PathUser() + QStringLiteral("Back/") + id; }

    TestHome home;
    plataforma::Servicos servicos;
    classAmbiente amb;
};

} // namespace

class TstRecuperacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void consultaSoEntreIniciarEFinalizar();
    void baixaByteAByte();
    void baixaSobrescreveCopiaAntiga();
    void falhaPreservaCopiaAntiga();
    void baixaPelaRede_data();
    void baixaPelaRede();
    void falhas_data();
    void falhas();
    void identificadorEscapado();
    void identificadorInseguroNemEPedido_data();
    void identificadorInseguroNemEPedido();
};

void TstRecuperacao::consultaSoEntreIniciarEFinalizar()
{
    Bancada b;
    // No query object exists before Consulta_Iniciar.
    QVERIFY(!b.amb.Consultar);
    b.amb.LastIds = QStringLiteral("41*42");
    b.amb.Consulta_Iniciar();
    QVERIFY(b.amb.Consultar);
    b.amb.Consultar->setMostrar(3);
    // a later publication does not change the instance already created
    b.amb.LastIds = QStringLiteral("99");
    // Endereco keeps the doubled slash produced by the base's trailing slash. True gives the li=
    // form with the ids read at creation; false gives the filter form, whose m=3 comes from
    // setMostrar.
    QCOMPARE(b.amb.Consultar->Endereco(true),
             QStringLiteral("http://portal.test//printer/consulta_b.asp?s=77&l=5&li=41*42"));
    QCOMPARE(b.amb.Consultar->Endereco(false),
             QStringLiteral("http://portal.test//printer/consulta_b.asp?s=77&l=5&t=0&o=0&m=3"));

    // a local copy is looked for in the program folder the environment uses
    QVERIFY(QDir().mkpath(b.amb.PathUser() + QStringLiteral("Back")));
    // An empty file named 41 in Back stands for a local copy; its content does not matter.
    QVERIFY(QFile(b.copia(QStringLiteral("41"))).open(QIODevice::WriteOnly));
    b.home.http.resposta = [](const QByteArray &) {
        // Seventeen fields joined by >@%, with field 2 carrying the id 41 that matches the file
        // above. The reply opens with the system name line.
        QList<QByteArray> f(17, QByteArray("x"));
        f[2] = "41";
        f[5] = "10";
        return "Vorlin Printer\r\n" + f.join(">@%") + "\r\n1";
    };
    qint16 retorno = 0;
    qint64 soma = 0;
    // Filtrar must succeed on this reply, and the first row's local column must read Sim because
    // the file for id 41 exists.
    QVERIFY(b.amb.Consultar->Filtrar(retorno, soma, true));
    QCOMPARE(b.amb.Consultar->Consulta().at(0).at(classConsultar::kCampoLocal), QStringLiteral("Sim"));

    b.amb.Consulta_Finalizar();
    // After Consulta_Finalizar the pointer tests false again.
    QVERIFY(!b.amb.Consultar);
    // every opening starts from fresh filters and the ids of its moment
    b.amb.Consulta_Iniciar();
    // The new instance starts with Mostrar back at 0, not the 3 of the previous one, and it picks
    // up LastIds 99, which was set while the old instance still existed.
    QCOMPARE(b.amb.Consultar->Mostrar(), qint16(0));
    QVERIFY(b.amb.Consultar->Endereco(true).endsWith(QStringLiteral("&li=99")));
}

void TstRecuperacao::baixaByteAByte()
{
    Bancada b;
    // Only the program folder is created, so BArquivo has to make Back itself.
    QVERIFY(b.home.criaPastaPrograma());
    const QByteArray bytes = todosOsBytes();
    b.home.http.resposta = [bytes](const QByteArray &) { return bytes; };
    // no "Back" yet on a machine that never published
    QVERIFY(b.amb.BArquivo(QStringLiteral("123"), QStringLiteral("3,2 Kbs")));
    // The request puts l before s and ia last, ends with an ampersand, and has a single slash
    // after the host, unlike Endereco's doubled one.
    QCOMPARE(b.home.http.urls, QList<QByteArray>{"http://portal.test/printer/consulta_b.asp?l=5&s=77&ia=123&"});
    QCOMPARE(conteudo(b.copia(QStringLiteral("123"))), bytes);
    // copiaExiste must agree that the written copy is present.
    QVERIFY(historico::copiaExiste(b.home.fso, b.amb.PathUser(), QStringLiteral("123")));
}

void TstRecuperacao::baixaSobrescreveCopiaAntiga()
{
    Bancada b;
    QVERIFY(QDir().mkpath(b.amb.PathUser() + QStringLiteral("Back")));
    QFile antiga(b.copia(QStringLiteral("7")));
    QVERIFY(antiga.open(QIODevice::WriteOnly));
    // The old copy is 5000 bytes, longer than the new body, so leftover bytes would show if the
    // file were not truncated.
    antiga.write(QByteArray(5000, 'a'));
    antiga.close();
    b.home.http.resposta = [](const QByteArray &) { return QByteArray("novo"); };
    // An empty second argument is accepted.
    QVERIFY(b.amb.BArquivo(QStringLiteral("7"), QString()));
    QCOMPARE(conteudo(b.copia(QStringLiteral("7"))), QByteArray("novo"));
}

// A download that fails midway leaves the copy that was there as it was.
void TstRecuperacao::falhaPreservaCopiaAntiga()
{
    Bancada b;
    QVERIFY(QDir().mkpath(b.amb.PathUser() + QStringLiteral("Back")));
    QFile antiga(b.copia(QStringLiteral("8")));
    QVERIFY(antiga.open(QIODevice::WriteOnly));
    antiga.write("guardada");
    antiga.close();
    b.home.http.resposta = [](const QByteArray &) { return QByteArray(5000, 'n'); };
    // The scripted client delivers the 5000-byte body but reports an interrupted connection to
    // portal.test, and the cause line names that host.
    b.home.http.falha.tipo = plataforma::FalhaHttp::Tipo::Interrompida;
    b.home.http.falha.host = QStringLiteral("portal.test");
    QVERIFY(!b.amb.BArquivo(QStringLiteral("8"), QString()));
    QCOMPARE(b.amb.Erro(), kNaoEncontrado + QStringLiteral("\r\nA conexão com o portal (portal.test) foi interrompida."));
    QCOMPARE(conteudo(b.copia(QStringLiteral("8"))), QByteArray("guardada"));
    // Back holds only file 8: no partial or temporary file sits beside it.
    QCOMPARE(QDir(b.amb.PathUser() + QStringLiteral("Back")).entryList(QDir::Files), QStringList{QStringLiteral("8")});
}

void TstRecuperacao::baixaPelaRede_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("causa");   // after "Arquivo não encontrador!" CR LF; empty: the copy is good

    using Modo = ServidorRoteirizado::Modo;
    QByteArray grande;
    // 307200 bytes whose values cycle with period 251. A piece dropped, repeated or shifted by a
    // round size would change the content.
    for (int i = 0; i < 300 * 1024; ++i)
        grande += static_cast<char>(i * 13 % 251);
    QTest::newRow("inteiro, em pedacos") << int(Modo::Normal) << 200 << grande << QString();
    QTest::newRow("cortado ao meio") << int(Modo::Truncado) << 200 << QByteArray(309, 'p')
                                     << QStringLiteral("A conexão com o portal (%1) foi interrompida: chegaram 309 de 628 bytes.");
    QTest::newRow("pagina de erro 500") << int(Modo::Normal) << 500 << QByteArray("<html>Erro interno</html>")
                                        << QStringLiteral("O portal (%1) respondeu com o erro HTTP 500.");
    QTest::newRow("nao e HTTP") << int(Modo::Lixo) << 200 << QByteArray("\x7f\x01lixo\r\n\r\nmais")
                                << QStringLiteral("O portal (%1) enviou uma resposta inválida.");
    QTest::newRow("conexao derrubada") << int(Modo::Queda) << 200 << QByteArray()
                                       << QStringLiteral("A conexão com o portal (%1) foi interrompida.");
    // The endless body and the trickled body both run into the client's short deadline and give
    // the timeout message.
    QTest::newRow("corpo sem fim") << int(Modo::Infinito) << 200 << QByteArray()
                                   << QStringLiteral("O portal (%1) não respondeu a tempo.");
    QTest::newRow("um byte de cada vez") << int(Modo::Gotejado) << 200 << QByteArray(200, 'g')
                                         << QStringLiteral("O portal (%1) não respondeu a tempo.");
}

void TstRecuperacao::baixaPelaRede()
{
    QFETCH(int, modo);
    QFETCH(int, status);
    QFETCH(QByteArray, corpo);
    QFETCH(QString, causa);

    ServidorRoteirizado servidor;
    ServidorRoteirizado::Roteiro roteiro{corpo, status, ServidorRoteirizado::Modo(modo)};
    roteiro.intervaloMs = 20;
    // Every request gets the same script, whatever its path.
    servidor.define([roteiro](const QByteArray &) { return roteiro; });
    TestHome home;
    QVERIFY(home.criaPastaPrograma());
    home.config->grava(QStringLiteral("Config"), QStringLiteral("URLBase"), QString::fromLatin1(servidor.base()));
    // a short overall deadline for the file, so the endless and the trickled bodies end soon
    plataforma::CurlHttp http(plataforma::TemposHttp{2000, 2000, 2000, 500});
    plataforma::Servicos servicos = home.servicos(http, home.ftp);
    classAmbiente amb(servicos);
    amb.lngSessao = 77;
    amb.lngLogin_ID = 5;

    const bool baixou = amb.BArquivo(QStringLiteral("61"), QString());
    // The path and query the server saw, in the same order the scripted client records.
    QCOMPARE(servidor.alvos().value(0), QByteArray("/printer/consulta_b.asp?l=5&s=77&ia=61&"));
    const QString pasta = amb.PathUser() + QStringLiteral("Back");
    // An empty cause marks the one row that must succeed: the body is saved byte for byte as the
    // only file in Back.
    if (causa.isEmpty()) {
        QVERIFY2(baixou, qPrintable(amb.Erro()));
        QCOMPARE(conteudo(pasta + QStringLiteral("/61")), corpo);
        QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("61")});
        return;
    }
    QVERIFY(!baixou);
    // The cause's %1 is filled with host and port as the server is reached, so the check ties the
    // message to this very server.
    QCOMPARE(amb.Erro(), kNaoEncontrado + QStringLiteral("\r\n") + causa.arg(QStringLiteral("127.0.0.1:%1").arg(servidor.porta())));
    // neither the copy nor a temporary file is left behind
    QCOMPARE(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void TstRecuperacao::falhas_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("preparo");   // "pasta": program folder only; "sem": none; "dir": Back/9 is a folder
    QTest::addColumn<QString>("erro");
    // An empty body means the portal has no such file, and gives only the bare message with no
    // cause line.
    QTest::newRow("portal nao tem o arquivo") << QByteArray() << QStringLiteral("pasta") << kNaoEncontrado;
    QTest::newRow("sem pasta do programa") << QByteArray("x") << QStringLiteral("sem")
                                           << QStringLiteral("Erro\r\nCaminho não encontrado");
    // Back/9 exists as a folder, so writing the copy must fail with a permission error.
    QTest::newRow("copia nao pode ser gravada") << QByteArray("x") << QStringLiteral("dir")
                                                << QStringLiteral("Erro\r\nPermissão negada");
}

void TstRecuperacao::falhas()
{
    QFETCH(QByteArray, corpo);
    QFETCH(QString, preparo);
    QFETCH(QString, erro);
    Bancada b;
    if (preparo != QStringLiteral("sem"))
        QVERIFY(b.home.criaPastaPrograma());
    // mkpath on the copy's path makes both Back and a folder named 9 inside it.
    if (preparo == QStringLiteral("dir"))
        QVERIFY(QDir().mkpath(b.copia(QStringLiteral("9"))));
    b.home.http.resposta = [corpo](const QByteArray &) { return corpo; };
    QVERIFY(!b.amb.BArquivo(QStringLiteral("9"), QString()));
    QCOMPARE(b.amb.Erro(), erro);
    // Whatever failed, no file named 9 is left.
    QVERIFY(!b.home.fso.arquivoExiste(b.copia(QStringLiteral("9"))));
}

// The portal's id is one value of the query: "&" and "=" in it add no parameter.
void TstRecuperacao::identificadorEscapado()
{
    Bancada b;
    QVERIFY(b.home.criaPastaPrograma());
    b.home.http.resposta = [](const QByteArray &) { return QByteArray("corpo"); };
    QVERIFY(b.amb.BArquivo(QStringLiteral("1&l=2 #"), QString()));
    // & becomes %26, = becomes %3D, a space becomes %20 and # becomes %23, so the id stays a
    // single ia value; the file name keeps the id unescaped.
    QCOMPARE(b.home.http.urls, QList<QByteArray>{"http://portal.test/printer/consulta_b.asp?l=5&s=77&ia=1%26l%3D2%20%23&"});
    QCOMPARE(conteudo(b.copia(QStringLiteral("1&l=2 #"))), QByteArray("corpo"));
}

void TstRecuperacao::identificadorInseguroNemEPedido_data()
{
    QTest::addColumn<QString>("id");
    // Each row is an empty id, a dot name, a path separator or a control character.
    QTest::newRow("vazio") << QString();
    QTest::newRow("ponto") << QStringLiteral(".");
    QTest::newRow("pasta acima") << QStringLiteral("..");
    QTest::newRow("sai da pasta") << QStringLiteral("../ERRO.LOG");
    QTest::newRow("barra") << QStringLiteral("a/b");
    QTest::newRow("barra invertida") << QStringLiteral("a\\b");
    QTest::newRow("tabulacao") << QStringLiteral("12\t3");
    QTest::newRow("quebra de linha") << QStringLiteral("12\r\n");
}

void TstRecuperacao::identificadorInseguroNemEPedido()
{
    QFETCH(QString, id);
    Bancada b;
    QVERIFY(b.home.criaPastaPrograma());
    b.home.http.resposta = [](const QByteArray &) { return QByteArray("corpo"); };
    QVERIFY(!b.amb.BArquivo(id, QString()));
    QCOMPARE(b.amb.Erro(), kNaoEncontrado);
    // A rejected id is turned down before any request is made.
    QVERIFY(b.home.http.urls.isEmpty());
    // The program folder stays empty: not even Back is created.
    QCOMPARE(QDir(b.amb.PathUser()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TstRecuperacao)
#include "tst_recuperacao.moc"
