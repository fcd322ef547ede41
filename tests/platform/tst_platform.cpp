// Platform adapters: the Windows-1252 codec, the settings store shared by running copies, the
// file service's copy rules, the yields and the shell "open" that knows when no program was found.
#include "TestHome.h"
#include "platform/Ansi.h"
#include "platform/SettingsStore.h"
#include "platform/WidgetUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <sys/stat.h>
#include <QTest>

using namespace plataforma;

class TstPlatform : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ansiIdaEVolta_data();
    void ansiIdaEVolta();
    void ansiTodosOsBytes();
    void configCompartilhadaEntreCopias();
    void configValorVazioNaoEPadrao();
    void configArquivoComLixo();
    void configGrandeAfastada_data();
    void configGrandeAfastada();
    void configGrandeDoUsuarioAfastada();
    void copiaRespeitaSobrescrever();
    void copiaDeTrabalhoSubstituiInteira();
    void cedeVezPorTempo();
    void traducoesDoQt();
    void caixaSemTituloTemOTituloDoPrograma();
    void abreComXdgOpen_data();
    void abreComXdgOpen();
    void mesmoValorNaoReescreve();
};

void TstPlatform::ansiIdaEVolta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("Vorlin Printer") << QByteArrayLiteral("Vorlin Printer");
    QTest::newRow("acentos") << QStringLiteral("Não ção é") << QByteArrayLiteral("N\xe3o \xe7\xe3o \xe9");
    QTest::newRow("euro e aspas") << QStringLiteral("€ “x” –") << QByteArrayLiteral("\x80 \x93x\x94 \x96");
}

void TstPlatform::ansiIdaEVolta()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    QCOMPARE(paraAnsi(texto), bytes);
    QCOMPARE(deAnsi(bytes), texto);
}

void TstPlatform::ansiTodosOsBytes()
{
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(static_cast<char>(i));
    const QString texto = deAnsi(todos);
    QCOMPARE(texto.size(), 256);
    QCOMPARE(paraAnsi(texto), todos);
    QCOMPARE(paraAnsi(QStringLiteral("日")), QByteArrayLiteral("?"));
}

void TstPlatform::configCompartilhadaEntreCopias()
{
    TestHome home;
    const QString ini = home.raiz() + QStringLiteral("/shared.ini");
    auto a = SettingsStore::emArquivo(ini);
    auto b = SettingsStore::emArquivo(ini);
    QCOMPARE(b->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao"), QStringLiteral("0")), QStringLiteral("0"));
    a->grava(QStringLiteral("Autenticacao"), QStringLiteral("Sessao"), QStringLiteral("123"));
    QCOMPARE(b->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao"), QStringLiteral("0")), QStringLiteral("123"));
}

void TstPlatform::configValorVazioNaoEPadrao()
{
    TestHome home;
    home.config->grava(QStringLiteral("Autenticacao"), QStringLiteral("Sessao"), QString());
    QVERIFY(home.config->existe(QStringLiteral("Autenticacao"), QStringLiteral("Sessao")));
    QCOMPARE(home.config->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao"), QStringLiteral("0")), QString());
}

void TstPlatform::configArquivoComLixo()
{
    TestHome home;
    const QString ini = home.criaArquivo(QStringLiteral("lixo.ini"), QByteArrayLiteral("\x00\xff[[[=\n\x01garbage\n[Config\nCloseNow"));
    auto store = SettingsStore::emArquivo(ini);
    QCOMPARE(store->le(QStringLiteral("Config"), QStringLiteral("CloseNow"), QStringLiteral("0")), QStringLiteral("0"));
    store->grava(QStringLiteral("Config"), QStringLiteral("PubAj"), QStringLiteral("1"));
    QCOMPARE(store->le(QStringLiteral("Config"), QStringLiteral("PubAj")), QStringLiteral("1"));
}

namespace {
// A settings file of `tamanho` bytes holding a session, padded with a comment line.
QByteArray iniDeTamanho(qint64 tamanho)
{
    QByteArray ini("[Autenticacao]\nSessao=5\n;");
    ini += QByteArray(tamanho - ini.size() - 1, 'x');
    return ini + '\n';
}
} // namespace

void TstPlatform::configGrandeAfastada_data()
{
    QTest::addColumn<qint64>("tamanho");
    QTest::addColumn<bool>("afastado");
    QTest::newRow("no limite, lido") << SettingsStore::kTamanhoMaximo << false;
    QTest::newRow("um byte acima, afastado") << SettingsStore::kTamanhoMaximo + 1 << true;
    QTest::newRow("43 MB, afastado") << qint64(43) * 1024 * 1024 << true;
}

void TstPlatform::configGrandeAfastada()
{
    QFETCH(qint64, tamanho);
    QFETCH(bool, afastado);
    TestHome home;
    const QByteArray conteudo = iniDeTamanho(tamanho);
    const QString ini = home.criaArquivo(QStringLiteral("grande.ini"), conteudo);
    // a copy set aside before is kept: the new one gets a name of its own
    home.criaArquivo(QStringLiteral("grande.ini.grande"), "antigo");
    auto store = SettingsStore::emArquivo(ini);
    QCOMPARE(store->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao")), afastado ? QString() : QStringLiteral("5"));
    if (!afastado) {
        QVERIFY(store->afastado().isEmpty());
        QVERIFY(store->avisoAfastado().isEmpty());
        return;
    }
    QCOMPARE(store->afastado(), ini + QStringLiteral(".grande-2"));
    QFile guardado(store->afastado());
    QVERIFY(guardado.open(QIODevice::ReadOnly));
    QCOMPARE(guardado.size(), tamanho);
    QVERIFY(store->avisoAfastado().contains(store->afastado()));
    QVERIFY(store->avisoAfastado().startsWith(QStringLiteral("O arquivo de configurações\r\n") + ini));
    // the program goes on with a fresh file
    store->grava(QStringLiteral("Autenticacao"), QStringLiteral("Sessao"), QStringLiteral("9"));
    QVERIFY(QFileInfo(ini).size() < 100);
}

// The store the program opens: the file under XDG_CONFIG_HOME is checked before it is read.
void TstPlatform::configGrandeDoUsuarioAfastada()
{
    TestHome home;
    const QString ini = home.criaArquivo(QStringLiteral("config/VorlinPrinter/Vorlin Printer.ini"),
                                         iniDeTamanho(SettingsStore::kTamanhoMaximo + 100));
    SettingsStore store(QStringLiteral("Vorlin Printer"));
    QCOMPARE(store.caminhoArquivo(), ini);
    QCOMPARE(store.afastado(), ini + QStringLiteral(".grande"));
    QCOMPARE(store.le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao"), QStringLiteral("0")), QStringLiteral("0"));
}

void TstPlatform::copiaRespeitaSobrescrever()
{
    TestHome home;
    FileService fso;
    const QString origem = home.criaArquivo(QStringLiteral("a.pdf"), "novo");
    const QString destino = home.criaArquivo(QStringLiteral("b.pdf"), "antigo");
    QVERIFY(!fso.copiaArquivo(origem, destino, false));
    QCOMPARE(fso.leBytes(destino), QByteArrayLiteral("antigo"));
    QVERIFY(fso.copiaArquivo(origem, destino, true));
    QCOMPARE(fso.leBytes(destino), QByteArrayLiteral("novo"));
    QVERIFY(!fso.copiaArquivo(home.raiz() + QStringLiteral("/nada.pdf"), destino, true));
    QVERIFY(!fso.copiaArquivo(origem, home.raiz() + QStringLiteral("/sem/pasta/x.pdf"), true));
}

// The start-up copy: the whole file or nothing, over whatever was there, and nothing left beside it.
void TstPlatform::copiaDeTrabalhoSubstituiInteira()
{
    TestHome home;
    FileService fso;
    QByteArray conteudo(200 * 1024 + 7, '\0');
    for (qsizetype i = 0; i < conteudo.size(); ++i)
        conteudo[i] = static_cast<char>(i * 31 % 251);
    const QString origem = home.criaArquivo(QStringLiteral("a.pdf"), conteudo);
    const QString destino = home.criaArquivo(QStringLiteral("proc/a.pdf"), "antigo");
    // a partial copy left by a run that died does not stand in the way
    home.criaArquivo(QStringLiteral("proc/a.pdf.parcial"), "resto");
    QVERIFY(fso.copiaDeTrabalho(origem, destino));
    QCOMPARE(fso.leBytes(destino), conteudo);
    QCOMPARE(fso.leBytes(origem), conteudo);
    QCOMPARE(QDir(home.raiz() + QStringLiteral("/proc")).entryList(QDir::Files), QStringList{QStringLiteral("a.pdf")});
    QVERIFY(fso.copiaDeTrabalho(destino, destino));
    QCOMPARE(fso.leBytes(destino), conteudo);

    QVERIFY(!fso.copiaDeTrabalho(home.raiz() + QStringLiteral("/nada.pdf"), destino));
    QCOMPARE(fso.leBytes(destino), conteudo);
    QVERIFY(!fso.copiaDeTrabalho(origem, home.raiz() + QStringLiteral("/sem/pasta/x.pdf")));
    QVERIFY(!fso.copiaDeTrabalho(origem, home.raiz() + QStringLiteral("/proc")));
    QCOMPARE(QDir(home.raiz() + QStringLiteral("/proc")).entryList(QDir::Files), QStringList{QStringLiteral("a.pdf")});
}

// The event loop turns when a frame (16 ms) has passed since its last turn, however often it is
// asked; an explicit yield or a wait counts as a turn.
void TstPlatform::cedeVezPorTempo()
{
    qint64 agora = 1000;
    plataforma::WidgetUi ui([&agora] { return agora; });
    int rodou = 0;
    const auto posta = [&] { QMetaObject::invokeMethod(qApp, [&rodou] { ++rodou; }, Qt::QueuedConnection); };

    posta();
    ui.cedeVez();
    agora += 15;
    ui.cedeVez();
    QCOMPARE(rodou, 0);
    agora += 1;
    ui.cedeVez();
    QCOMPARE(rodou, 1);

    posta();
    agora += 10;
    ui.processaEventos();
    QCOMPARE(rodou, 2);
    posta();
    agora += 10;
    ui.cedeVez();
    QCOMPARE(rodou, 2);
    agora += 6;
    ui.cedeVez();
    QCOMPARE(rodou, 3);
}

// Qt's own texts (the save dialog's labels and buttons) come in Brazilian Portuguese.
void TstPlatform::traducoesDoQt()
{
    const char *const rotulo = "File &name:";
    QCOMPARE(QCoreApplication::translate("QFileDialog", rotulo), QString::fromLatin1(rotulo));
    QTranslator *traducao = plataforma::WidgetUi::instalaTraducoesQt(*QCoreApplication::instance());
    QVERIFY2(traducao, "qtbase_pt_BR.qm not found (qt6-translations-l10n)");
    const QString traduzido = QCoreApplication::translate("QFileDialog", rotulo);
    const QString salvar = QCoreApplication::translate("QPlatformTheme", "Save");
    QCoreApplication::removeTranslator(traducao);
    delete traducao;
    QCOMPARE(traduzido, QStringLiteral("&Nome do arquivo:"));
    QCOMPARE(salvar, QStringLiteral("Salvar"));
}

// A box that names no title still carries the program's, not the executable's file name that
// the window system would show for an empty one.
void TstPlatform::caixaSemTituloTemOTituloDoPrograma()
{
    plataforma::Caixa caixa;
    caixa.texto = QStringLiteral("Você não esta Logado.\r\nDeseja realmente sair?");
    QCOMPARE(plataforma::WidgetUi::montaCaixa(caixa)->windowTitle(), QStringLiteral("Vorlin Printer"));
    caixa.titulo = QStringLiteral("Outro");
    QCOMPARE(plataforma::WidgetUi::montaCaixa(caixa)->windowTitle(), QStringLiteral("Outro"));
}

// xdg-open stands in for the desktop: its quick "no program" (exit 3) is a failure, a viewer it
// keeps running is a success, and it gets the path or address exactly.
void TstPlatform::abreComXdgOpen_data()
{
    QTest::addColumn<QString>("xdgOpen");   // the stand-in's body
    QTest::addColumn<bool>("abre");
    QTest::newRow("nenhum programa") << QStringLiteral("exit 3") << false;
    QTest::newRow("programa abre e volta") << QStringLiteral("exit 0") << true;
    QTest::newRow("programa falha") << QStringLiteral("exit 4") << false;
    QTest::newRow("visualizador continua aberto") << QStringLiteral("sleep 2") << true;
}

void TstPlatform::abreComXdgOpen()
{
    QFETCH(QString, xdgOpen);
    QFETCH(bool, abre);
#if !defined(Q_OS_UNIX) || defined(Q_OS_MACOS)
    QSKIP("xdg-open is the opener on free desktops only");
#endif
    TestHome home;
    const QString bin = home.raiz() + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(bin));
    const QString recebido = home.raiz() + QStringLiteral("/recebido");
    QFile roteiro(bin + QStringLiteral("/xdg-open"));
    QVERIFY(roteiro.open(QIODevice::WriteOnly));
    roteiro.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n%2\n").arg(recebido, xdgOpen).toUtf8());
    roteiro.close();
    QVERIFY(roteiro.setPermissions(roteiro.permissions() | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + path);

    plataforma::WidgetUi ui;
    ui.defineEsperaAbrir(500);
    const QString documento = home.raiz() + QStringLiteral("/Nota+Fiscal 100%.pdf");
    const QString endereco = QStringLiteral("http://127.0.0.1:8765/printer/relatorio.asp?asp_contador=1&asp_id_admin=0");
    const bool abriuDocumento = ui.abreDocumento(documento);
    const bool abriuEndereco = ui.abreEndereco(endereco);
    qputenv("PATH", path);

    QCOMPARE(abriuDocumento, abre);
    QCOMPARE(abriuEndereco, abre);
    const auto le = [&recebido] {
        QFile f(recebido);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QTRY_COMPARE(le(), documento + QLatin1Char('\n') + endereco + QLatin1Char('\n'));
}

// Writing the text a key already holds leaves the file as it is (a write locks and flushes it);
// another text replaces it.
void TstPlatform::mesmoValorNaoReescreve()
{
    TestHome home;
    const QString arquivo = home.config->caminhoArquivo();
    home.config->grava(QStringLiteral("Config"), QStringLiteral("Versao"), QStringLiteral("1.0.4"));
    const auto inode = [&arquivo] {
        struct stat s {};
        return ::stat(QFile::encodeName(arquivo).constData(), &s) == 0 ? qint64(s.st_ino) : qint64(-1);
    };
    const qint64 antes = inode();
    QVERIFY(antes >= 0);
    home.config->grava(QStringLiteral("Config"), QStringLiteral("Versao"), QStringLiteral("1.0.4"));
    QCOMPARE(inode(), antes);
    home.config->grava(QStringLiteral("Config"), QStringLiteral("Versao"), QStringLiteral("1.0.5"));
    QVERIFY(inode() != antes);
    QCOMPARE(home.config->le(QStringLiteral("Config"), QStringLiteral("Versao")), QStringLiteral("1.0.5"));
    // an empty text is still written where the key was missing
    home.config->grava(QStringLiteral("Config"), QStringLiteral("Vazia"), QString());
    QVERIFY(home.config->existe(QStringLiteral("Config"), QStringLiteral("Vazia")));
}

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
