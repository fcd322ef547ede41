// The network module, loaded on a second thread when first needed: the clients that stand in for
// its own, the request sent ahead at start-up from a child process, and a module that is missing.
#include "ServidorRoteirizado.h"
#include "platform/ModuloRede.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using plataforma::FalhaHttp;
using plataforma::ModuloRede;

class TstModuloRede : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void antecipadaServeOPrimeiroPedido();
    void antecipadaDeOutroEnderecoEDescartada();
    void antecipadaLevaSuaFalha();
    void filhoQueMorreNaoDeixaResposta();
    void moduloSoCarregaQuandoUmPedidoPrecisa();
    void vezEFtpPassamAoModulo();
    void semModuloCadaPedidoFalhaDizendoPorque();
    void moduloVerdadeiro();
};

namespace {

plataforma::OpcoesTls tlsDeTeste()
{
    plataforma::OpcoesTls tls;
    tls.arquivoCA = QStringLiteral("/etc/ca-teste.pem");
    tls.ftp = plataforma::FtpTls::Exigido;
    return tls;
}

bool carregado(const QString &modulo)
{
    QFile mapas(QStringLiteral("/proc/self/maps"));
    return mapas.open(QIODevice::ReadOnly) && mapas.readAll().contains(modulo.toUtf8());
}

} // namespace

void TstModuloRede::initTestCase()
{
    qputenv("VORLIN_TESTE_PID", QByteArray::number(QCoreApplication::applicationPid()));
}

// The answer came from a child process, before anyone asked; the same address asked again is a
// request of this process's own client.
void TstModuloRede::antecipadaServeOPrimeiroPedido()
{
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_FALSO), tlsDeTeste(), "http://h/conf?s=1");
    QCOMPARE(rede.http().get("http://h/conf?s=1"), QByteArray("1 filho /etc/ca-teste.pem http://h/conf?s=1"));
    QVERIFY(!rede.http().ultimaFalha().falhou());
    QCOMPARE(rede.http().get("http://h/conf?s=1"), QByteArray("1 este /etc/ca-teste.pem http://h/conf?s=1"));
}

void TstModuloRede::antecipadaDeOutroEnderecoEDescartada()
{
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_FALSO), {}, "http://h/conf?s=1");
    QCOMPARE(rede.http().get("http://h/outro"), QByteArray("1 este  http://h/outro"));
    // too late to be the start-up's answer
    QCOMPARE(rede.http().get("http://h/conf?s=1"), QByteArray("2 este  http://h/conf?s=1"));
}

// Every field of the failure crosses over from the child.
void TstModuloRede::antecipadaLevaSuaFalha()
{
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_FALSO), {}, "http://h/erro");
    QCOMPARE(rede.http().get("http://h/erro"), QByteArray("1 filho  http://h/erro"));
    const FalhaHttp falha = rede.http().ultimaFalha();
    QCOMPARE(falha.tipo, FalhaHttp::Tipo::Status);
    QCOMPARE(falha.status, 500L);
    QCOMPARE(falha.motivoTls, plataforma::MotivoTls::Expirado);
    QCOMPARE(falha.host, QStringLiteral("h"));
    QCOMPARE(falha.detalhe, QStringLiteral("servidor disse ção"));
    QCOMPARE(falha.recebidos, 7);
    QCOMPARE(falha.anunciados, 9);
    rede.http().get("http://h/certo");
    QVERIFY(!rede.http().ultimaFalha().falhou());
}

// A child that ends without a whole answer leaves the request to this process.
void TstModuloRede::filhoQueMorreNaoDeixaResposta()
{
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_FALSO), {}, "http://h/morre");
    QCOMPARE(rede.http().get("http://h/morre"), QByteArray("1 este  http://h/morre"));
    QVERIFY(!rede.http().ultimaFalha().falhou());
}

// The early answer costs this process no module; the first other request loads it.
void TstModuloRede::moduloSoCarregaQuandoUmPedidoPrecisa()
{
    QTemporaryDir pasta;
    const QString modulo = pasta.filePath(QStringLiteral("libvorlin-rede-so-quando-preciso.so"));
    QVERIFY(QFile::copy(QStringLiteral(VORLIN_MODULO_FALSO), modulo));
    ModuloRede rede(modulo, {}, "http://h/conf");
    QCOMPARE(rede.http().get("http://h/conf"), QByteArray("1 filho  http://h/conf"));
    QVERIFY(!carregado(modulo));
    QVERIFY(rede.ftp().abreSessao(plataforma::AcessoFtp::Direto));
    QVERIFY(carregado(modulo));
}

void TstModuloRede::vezEFtpPassamAoModulo()
{
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_FALSO), tlsDeTeste());
    int vezesHttp = 0;
    rede.http().defineVez([&vezesHttp] { ++vezesHttp; });
    rede.http().get("http://h/a");
    QVERIFY(vezesHttp > 0);

    auto &ftp = rede.ftp();
    int vezesFtp = 0;
    ftp.defineVez([&vezesFtp] { ++vezesFtp; });
    QVERIFY(ftp.abreSessao(plataforma::AcessoFtp::Direto));
    QVERIFY(ftp.conecta(QStringLiteral("h"), 21, QStringLiteral("u"), QStringLiteral("s")));
    QVERIFY(ftp.cifrada());
    QString diretorio;
    QVERIFY(ftp.leDiretorio(&diretorio));
    QCOMPARE(diretorio, QStringLiteral("/"));
    QVERIFY(vezesFtp >= 3);
    ftp.fecha();
    QVERIFY(!ftp.cifrada());
    QVERIFY(!ftp.conecta(QStringLiteral("recusa"), 21, QStringLiteral("u"), QStringLiteral("s")));
    QCOMPARE(ftp.ultimaFalha().mensagem, QStringLiteral("530 Login incorrect."));
}

void TstModuloRede::semModuloCadaPedidoFalhaDizendoPorque()
{
    ModuloRede rede(QStringLiteral("/nao/existe/libvorlin-rede.so"), {}, "http://portal.exemplo/conf");
    QVERIFY(rede.http().get("http://portal.exemplo/conf").isEmpty());
    const FalhaHttp falha = rede.http().ultimaFalha();
    QCOMPARE(falha.tipo, FalhaHttp::Tipo::Recusada);
    QCOMPARE(falha.host, QStringLiteral("portal.exemplo"));
    QVERIFY2(falha.detalhe.contains(QStringLiteral("módulo de rede")), qPrintable(falha.detalhe));
    QVERIFY(!rede.ftp().abreSessao(plataforma::AcessoFtp::Direto));
    QCOMPARE(rede.ftp().ultimaFalha().codigo, 2);
    QVERIFY(rede.ftp().ultimaFalha().mensagem.contains(QStringLiteral("módulo de rede")));
}

// The module the program ships, against a loopback server: one request serves the early answer.
void TstModuloRede::moduloVerdadeiro()
{
    ServidorRoteirizado servidor;
    QVERIFY(servidor.ativo());
    servidor.responde("Vorlin Printer");
    const QByteArray url = servidor.base() + "printer/printer_login_conf_b.asp?s=1&l=2";
    ModuloRede rede(QStringLiteral(VORLIN_MODULO_REDE_REAL), {}, url);
    QCOMPARE(rede.http().get(url), QByteArray("Vorlin Printer"));
    QCOMPARE(servidor.alvos(), QList<QByteArray>{"/printer/printer_login_conf_b.asp?s=1&l=2"});
    QCOMPARE(rede.http().get(url), QByteArray("Vorlin Printer"));
    QCOMPARE(servidor.alvos().size(), 2);
}

QTEST_GUILESS_MAIN(TstModuloRede)
#include "tst_modulo_rede.moc"
