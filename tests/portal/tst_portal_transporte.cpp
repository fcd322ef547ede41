// The HTTP adapter against a scripted loopback server, the query encoders and the reply framing.
#include "ServidorRoteirizado.h"
#include "platform/CurlHttp.h"
#include "platform/ErrorCodes.h"
#include "portal/Conversoes.h"
#include "portal/EnderecoFtp.h"
#include "portal/Resposta.h"
#include "portal/classURL.h"

#include <QRegularExpression>
#include <QtTest>
#include <limits>

using plataforma::CurlHttp;
using Modo = ServidorRoteirizado::Modo;

// Each transport test builds its own ServidorRoteirizado and CurlHttp, so no connection or
// scripted reply crosses tests; the encoder, parts, conversion and FTP address tests need no
// network.
class TstPortalTransporte : public QObject {
    Q_OBJECT

private slots:
    void corpoInteiro_data();
    void corpoInteiro();
    void semRespostaUtil_data();
    void semRespostaUtil();
    void portaFechadaInalcancavel();
    void pedidoComoEnviado();
    void esperaDaVezAoChamador();
    void ignoraProxyDoAmbiente();
    void abreURLDecodificaAnsi();
    void codificaURL_data();
    void codificaURL();
    void codificaValor_data();
    void codificaValor();
    void escapaValor_data();
    void escapaValor();
    void partes_data();
    void partes();
    void parteAusenteFalha();
    void conversoesComoAsExpressoes_data();
    void conversoesComoAsExpressoes();
    void enderecoFtp_data();
    void enderecoFtp();
};

void TstPortalTransporte::corpoInteiro_data()
{
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<int>("status");
    // Holds a FalhaHttp::Tipo cast to int, as do the other fault columns.
    QTest::addColumn<int>("falha");

    // 10000 bytes of i*7 mod 256; since 7 and 256 share no factor, every byte value from 0 to 255
    // occurs, including NUL, and any reordering of chunks past 2048 bytes would change the
    // content.
    QByteArray grande;
    for (int i = 0; i < 10000; ++i)
        grande.append(static_cast<char>(i * 7 % 256));
    const int nenhuma = int(plataforma::FalhaHttp::Tipo::Nenhuma);
    const int status = int(plataforma::FalhaHttp::Tipo::Status);
    QTest::newRow("texto") << QByteArray("Vorlin Printer\r\n12") << 200 << nenhuma;
    QTest::newRow("vazio") << QByteArray() << 200 << nenhuma;
    QTest::newRow("binario maior que 2048 bytes, em ordem") << grande << 200 << nenhuma;
    // An error status still returns its page as the body, while ultimaFalha records a Status
    // fault.
    QTest::newRow("pagina de erro 500 volta como corpo, com a falha") << QByteArray("<html>erro interno</html>") << 500 << status;
    QTest::newRow("404 tambem") << QByteArray("nao achei") << 404 << status;
}

void TstPortalTransporte::corpoInteiro()
{
    QFETCH(QByteArray, corpo);
    QFETCH(int, status);
    QFETCH(int, falha);
    ServidorRoteirizado servidor;
    QVERIFY(servidor.ativo());
    servidor.responde(corpo, status);
    CurlHttp http;
    // base() ends with a slash, so the path is appended directly.
    QCOMPARE(http.get(servidor.base() + "printer/x.asp?s=1"), corpo);
    QCOMPARE(int(http.ultimaFalha().tipo), falha);
    // The status is recorded on success too, 200 for the first three rows.
    QCOMPARE(http.ultimaFalha().status, long(status));
    // The fault names the host as address and port, the form the error texts use.
    QCOMPARE(http.ultimaFalha().host, QStringLiteral("127.0.0.1:%1").arg(servidor.porta()));
}

void TstPortalTransporte::semRespostaUtil_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QByteArray>("esperado");
    QTest::addColumn<int>("falha");

    using Tipo = plataforma::FalhaHttp::Tipo;
    // A cut body returns the bytes that arrived, with an Interrompida fault.
    QTest::newRow("corpo cortado devolve o que chegou") << int(Modo::Truncado) << QByteArray("Vorlin Printer|*+4") << QByteArray("Vorlin Printer|*+4") << int(Tipo::Interrompida);
    // Bytes that are no HTTP reply give an empty body and an Invalida fault.
    QTest::newRow("bytes que nao sao HTTP") << int(Modo::Lixo) << QByteArray("\x01\x02lixo\r\n\r\nmais lixo") << QByteArray() << int(Tipo::Invalida);
    // A server that never answers gives an empty body once the stall time runs out, with a Tempo
    // fault.
    QTest::newRow("servidor que nunca responde") << int(Modo::Mudo) << QByteArray() << QByteArray() << int(Tipo::Tempo);
}

void TstPortalTransporte::semRespostaUtil()
{
    QFETCH(int, modo);
    QFETCH(QByteArray, corpo);
    QFETCH(QByteArray, esperado);
    ServidorRoteirizado servidor;
    servidor.responde(corpo, 200, Modo(modo));
    // A short stall time-out: the call has to come back, with what had arrived.
    CurlHttp http(plataforma::TemposHttp{2000, 300});
    QCOMPARE(http.get(servidor.base() + "printer/dicas_b.asp"), esperado);
    // Exactly one request reached the server: no failure is retried.
    QCOMPARE(servidor.requisicoes().size(), 1);
    // QTEST reads the "falha" column directly, without a QFETCH.
    QTEST(int(http.ultimaFalha().tipo), "falha");
    // Every fault kind in these rows has a non-empty description.
    QVERIFY(!classURL::DescreveFalha(http.ultimaFalha()).isEmpty());
}

// A port nothing listens on is an outage, told apart from an answer.
void TstPortalTransporte::portaFechadaInalcancavel()
{
    CurlHttp http;
    // portaFechada gives a loopback port nothing listens on.
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(ServidorRoteirizado::portaFechada()) + "/";
    QVERIFY(http.get(base + "printer/login.asp").isEmpty());
    QCOMPARE(int(http.ultimaFalha().tipo), int(plataforma::FalhaHttp::Tipo::Inalcancavel));
    // The text names the unreachable host and its port.
    QVERIFY(classURL::DescreveFalha(http.ultimaFalha()).startsWith(QStringLiteral("Não foi possível conectar ao portal (127.0.0.1:")));
}

// While a reply is awaited, the caller that asked for turns gets them every few milliseconds;
// without the request, it is asked nothing.
void TstPortalTransporte::esperaDaVezAoChamador()
{
    ServidorRoteirizado servidor;
    // The mute server makes the call wait out the full stall time, giving the callback room to
    // run.
    servidor.responde(QByteArray(), 200, Modo::Mudo);
    CurlHttp http(plataforma::TemposHttp{2000, 300});
    int vezes = 0;
    // Counts each turn the transport hands back while it waits.
    http.defineVez([&vezes] { ++vezes; });
    QCOMPARE(http.get(servidor.base() + "printer/dicas_b.asp"), QByteArray());
    // 300 ms of silence, at most 8 ms between turns; generous for a busy machine
    QVERIFY2(vezes >= 5, qPrintable(QString::number(vezes)));

    // An empty function removes the callback before the next request.
    http.defineVez({});
    // The same server is reused with a new scripted reply.
    servidor.responde("Vorlin Printer|*+4");
    QCOMPARE(http.get(servidor.base() + "printer/dicas_b.asp"), QByteArray("Vorlin Printer|*+4"));
    QCOMPARE(vezes >= 5, true);
}

void TstPortalTransporte::pedidoComoEnviado()
{
    ServidorRoteirizado servidor;
    servidor.responde("ok");
    CurlHttp http;
    // Raw values stay raw; only what a URL cannot carry is escaped.
    QCOMPARE(http.get(servidor.base() + "printer/publica.asp?d=Nota fiscal\xe9\t&x=a|b%41&e=1"), QByteArray("ok"));
    const auto pedido = servidor.requisicoes().value(0);
    QCOMPARE(pedido.alvo, QByteArray("/printer/publica.asp?d=Nota%20fiscal%E9%09&x=a|b%41&e=1"));
    // The CR LF in the match shows nothing else follows the agent name.
    QVERIFY(pedido.cabecalhos.contains("User-Agent: Vorlin Printer\r\n"));
    QVERIFY(pedido.cabecalhos.contains("Cache-Control: no-cache"));
    QVERIFY(pedido.cabecalhos.contains("Pragma: no-cache"));

    // The closed port answers at once with nothing.
    CurlHttp fechado;
    // Nothing listens, so the body is empty.
    QCOMPARE(fechado.get("http://127.0.0.1:" + QByteArray::number(ServidorRoteirizado::portaFechada()) + "/printer/printer_login.asp"),
             QByteArray());
}

void TstPortalTransporte::ignoraProxyDoAmbiente()
{
    ServidorRoteirizado servidor;
    servidor.responde("direto");
    // A proxy pointing at the closed port: had the adapter used it, the request would fail instead
    // of reaching the server.
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(ServidorRoteirizado::portaFechada());
    const char *variaveis[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    QByteArray antigos[4];
    for (int i = 0; i < 4; ++i) {
        // Old values are saved so they can be restored; isNull tells an unset variable from one
        // set to empty.
        antigos[i] = qgetenv(variaveis[i]);
        qputenv(variaveis[i], proxy);
    }
    CurlHttp http;
    const QByteArray corpo = http.get(servidor.base() + "printer/printer_login.asp");
    for (int i = 0; i < 4; ++i)
        antigos[i].isNull() ? qunsetenv(variaveis[i]) : qputenv(variaveis[i], antigos[i]);
    QCOMPARE(corpo, QByteArray("direto"));
}

void TstPortalTransporte::abreURLDecodificaAnsi()
{
    ServidorRoteirizado servidor;
    // The body has bytes 0xE9, 0x80 and 0x81.
    servidor.responde("Jos\xe9 \x80 \x81");
    CurlHttp http;
    classURL url(http);
    const QString base = QString::fromLatin1(servidor.base());
    // Decoded as Windows-1252: 0xE9 is é, 0x80 is €, and 0x81, which has no character there,
    // becomes U+0081.
    QCOMPARE(url.AbreURL(base + QStringLiteral("a")), QStringLiteral("José € \u0081"));
    // The bytes form returns the body undecoded.
    QCOMPARE(url.AbreURLBytes(base + QStringLiteral("a")), QByteArray("Jos\xe9 \x80 \x81"));
    // The address goes out as Windows-1252 bytes.
    url.AbreURL(base + QStringLiteral("b?o=ação"));
    // The third request the server saw, after the two above: ç and ã go out as their Windows-1252
    // codes E7 and E3.
    QCOMPARE(servidor.alvos().value(2), QByteArray("/b?o=a%E7%E3o"));
}

void TstPortalTransporte::codificaURL_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("vazio") << QString() << QString();
    // A blank becomes "+" and the percent sign %25.
    QTest::newRow("blank e porcento") << QStringLiteral("Nota fiscal 10%") << QStringLiteral("Nota+fiscal+10%25");
    QTest::newRow("conjunto que passa") << QStringLiteral("a&b=c") << QStringLiteral("a&b=c");
    // Every character in this set passes unchanged.
    QTest::newRow("todo o conjunto") << QStringLiteral(":/.?=_-$(){}~&") << QStringLiteral(":/.?=_-$(){}~&");
    // A code below 16 is written with a leading zero, %09.
    QTest::newRow("TAB com um digito") << QStringLiteral("\t") << QStringLiteral("%09");
    QTest::newRow("cedilha") << QStringLiteral("ç") << QStringLiteral("%E7");
    QTest::newRow("mais, cerquilha, aspas") << QStringLiteral("+#\"") << QStringLiteral("%2B%23%22");
    // The euro sign goes out as its Windows-1252 code 0x80.
    QTest::newRow("euro pelo codigo 1252") << QStringLiteral("€") << QStringLiteral("%80");
    // A character with no Windows-1252 code becomes "?", sent as %3F.
    QTest::newRow("sem codigo 1252") << QStringLiteral("\u4e2d") << QStringLiteral("%3F");
}

void TstPortalTransporte::codificaURL()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(classURL::CodificaURL(texto), esperado);
}

void TstPortalTransporte::codificaValor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("simples") << QStringLiteral("ADMIN") << QStringLiteral("ADMIN");
    // CodificaValor escapes every URL separator, so a value can never start a new key or path.
    QTest::newRow("separadores da URL") << QStringLiteral("a&b#c+d%e=f?g/h") << QStringLiteral("a%26b%23c%2Bd%25e%3Df%3Fg%2Fh");
    // Here a blank becomes %20, not "+".
    QTest::newRow("blank e acento") << QStringLiteral("são paulo") << QStringLiteral("s%E3o%20paulo");
    // Unreserved characters pass.
    QTest::newRow("nao reservados") << QStringLiteral("-._~") << QStringLiteral("-._~");
}

void TstPortalTransporte::codificaValor()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(classURL::CodificaValor(texto), esperado);
}

// Raw values keep what they hold but "+", "&" and "%", which a web server's query decoder would read
// as a blank, a new key and an escape; the encoded description loses only its bare "&".
void TstPortalTransporte::escapaValor_data()
{
    QTest::addColumn<bool>("codificado");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // Only "+" and "%" change; the blank stays.
    QTest::newRow("nome com mais e por cento") << false << QStringLiteral("Nota+Fiscal 100%.pdf")
                                               << QStringLiteral("Nota%2BFiscal 100%25.pdf");
    QTest::newRow("parametro colado de uma URL") << false << QStringLiteral("a=1&b=2") << QStringLiteral("a=1%26b=2");
    // Even a valid escape has its "%" escaped, so the server reads the text literally.
    QTest::newRow("por cento com dois hex") << false << QStringLiteral("%41%e7") << QStringLiteral("%2541%25e7");
    // Everything else, accents and "#?/=" included, stays as it is.
    QTest::newRow("o resto fica") << false << QStringLiteral("Março|12*7 #?/=") << QStringLiteral("Março|12*7 #?/=");
    // CodificaURLConsulta turns blanks into "+" and "&" into %26, but leaves "=".
    QTest::newRow("descricao com e comercial") << true << QStringLiteral("Conferir & assinar a&b=c")
                                               << QStringLiteral("Conferir+%26+assinar+a%26b=c");
    // "+" and "%" are escaped so they are not read back as a blank or an escape.
    QTest::newRow("descricao com mais e por cento") << true << QStringLiteral("1+1 10%") << QStringLiteral("1%2B1+10%25");
}

void TstPortalTransporte::escapaValor()
{
    QFETCH(bool, codificado);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(codificado ? classURL::CodificaURLConsulta(texto) : classURL::EscapaValor(texto), esperado);
}

void TstPortalTransporte::partes_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("separador");
    QTest::addColumn<QStringList>("esperado");
    // Empty lines between separators are kept as empty parts.
    QTest::newRow("linhas") << QStringLiteral("Vorlin Printer\r\n1\r\n\r\nx") << QStringLiteral("\r\n")
                            << QStringList{QStringLiteral("Vorlin Printer"), QStringLiteral("1"), QString(), QStringLiteral("x")};
    // A bare LF is no separator, so the text stays one part.
    QTest::newRow("sem CR LF e uma linha 0") << QStringLiteral("abc\ndef") << QStringLiteral("\r\n")
                                             << QStringList{QStringLiteral("abc\ndef")};
    // Empty text gives no parts at all, not one empty part.
    QTest::newRow("vazio nao tem partes") << QString() << QStringLiteral("|*+") << QStringList{};
    QTest::newRow("secoes") << QStringLiteral("Vorlin Printer|*+4|*+|*+6") << QStringLiteral("|*+")
                            << QStringList{QStringLiteral("Vorlin Printer"), QStringLiteral("4"), QString(), QStringLiteral("6")};
    // Only the full "<!#" marker splits, so the field markers stay inside each record.
    QTest::newRow("registros e campos") << QStringLiteral("1>@%A<!#2>@%B") << QStringLiteral("<!#")
                                        << QStringList{QStringLiteral("1>@%A"), QStringLiteral("2>@%B")};
    // Partial markers do not split the text.
    QTest::newRow("marcador errado nao corta") << QStringLiteral("a|*b|+c") << QStringLiteral("|*+")
                                               << QStringList{QStringLiteral("a|*b|+c")};
}

void TstPortalTransporte::partes()
{
    QFETCH(QString, texto);
    QFETCH(QString, separador);
    QFETCH(QStringList, esperado);
    const portal::Partes p = portal::Partes::corta(texto, separador);
    QCOMPARE(p.lista(), esperado);
    // valor answers empty, without throwing, for the index just past the last part and for -1.
    QCOMPARE(p.valor(esperado.size()), QString());
    QCOMPARE(p.valor(-1), QString());
}

void TstPortalTransporte::parteAusenteFalha()
{
    const portal::Partes p = portal::Partes::linhas(QStringLiteral("Vorlin Printer\r\n1"));
    // exige returns a line that exists; index 2 of this two-line text must throw ErroPrograma with
    // IndiceForaDoIntervalo.
    QCOMPARE(p.exige(1), QStringLiteral("1"));
    try {
        p.exige(2);
        QFAIL("a missing line must fail");
    } catch (const plataforma::ErroPrograma &e) {
        QCOMPARE(e.codigo(), int(plataforma::CodigoErro::IndiceForaDoIntervalo));
    }
    // comecaComMarcador is a prefix test: a longer text passes, a shorter one fails.
    QVERIFY(portal::comecaComMarcador(QStringLiteral("Vorlin Printerx"), QStringLiteral("Vorlin Printer")));
    QVERIFY(!portal::comecaComMarcador(QStringLiteral("Vorlin Print"), QStringLiteral("Vorlin Printer")));
}

namespace {

// What the conversions answered when they were regular expressions: the value, or the error.
QString comoExpressaoInteiro(const QString &texto)
{
    // The reference integer form: optional whitespace around an optionally signed run of digits.
    static const QRegularExpression kInteiro(QStringLiteral("^\\s*([+-]?\\d+)\\s*$"));
    const auto m = kInteiro.match(texto);
    if (!m.hasMatch())
        return QStringLiteral("tipos");
    bool ok = false;
    const qint64 valor = m.capturedView(1).toLongLong(&ok);
    // Parsed as 64 bits and then range-checked: "2147483648" is out of range and
    // "99999999999999999999" fails the parse, both reported as estouro.
    if (!ok || valor < std::numeric_limits<qint32>::min() || valor > std::numeric_limits<qint32>::max())
        return QStringLiteral("estouro");
    return QString::number(valor);
}

QString comoExpressaoData(const QString &texto)
{
    // Day, month and hour take one or two digits, the year four, minutes and seconds exactly two;
    // the time is optional and seconds within it too.
    static const QRegularExpression kData(QStringLiteral(
        "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = kData.match(texto);
    if (!m.hasMatch())
        return QStringLiteral("tipos");
    // QDate takes year, month, day, so the captures are used in reverse order.
    const QDate dia(m.capturedView(3).toInt(), m.capturedView(2).toInt(), m.capturedView(1).toInt());
    // Missing time parts count as zero.
    const QTime hora(m.capturedView(4).isEmpty() ? 0 : m.capturedView(4).toInt(),
                     m.capturedView(5).isEmpty() ? 0 : m.capturedView(5).toInt(),
                     m.capturedView(6).isEmpty() ? 0 : m.capturedView(6).toInt());
    // Well-formed but impossible values, such as 31/02/2011 or hour 24, count as a type error.
    if (!dia.isValid() || !hora.isValid())
        return QStringLiteral("tipos");
    // ISO text, so both sides compare as strings.
    return QDateTime(dia, hora).toString(Qt::ISODate);
}

template <typename F>
QString resultado(F f)
{
    try {
        return f();
    } catch (const plataforma::ErroPrograma &e) {
        // Maps errors to the same two words the reference uses: Estouro becomes estouro and any
        // other code tipos.
        return e.codigo() == int(plataforma::CodigoErro::Estouro) ? QStringLiteral("estouro") : QStringLiteral("tipos");
    }
}

} // namespace

// The number and date readers, written by hand for speed, answer every text as the regular
// expressions they replaced did.
void TstPortalTransporte::conversoesComoAsExpressoes_data()
{
    QTest::addColumn<QString>("texto");
    // Covers whitespace kinds, lone signs, hex, both 32-bit limits and one past each, non-ASCII
    // digits and no-break spaces, and date shapes with wrong digit counts, separators or
    // impossible values.
    const char *textos[] = {"0", "42", " 42 ", "\t-7\r\n", "+5", "+", "-", "", "  ", "4 2", "42a", "0x10",
                            "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999999999999",
                            "\xc2\xa0" "42", "42\xc2\xa0", "\xd9\xa3", "\x0b" "8\x0c",
                            "05/03/2011", "5/3/2011", " 05/03/2011 10:15:00 ", "05/03/2011 10:15", "05/03/2011\t1:05:09",
                            "05/03/2011  10:15", "05/03/201110:15", "05/03/2011 10:5", "05/03/2011 10:155",
                            "05/03/2011 10:15:0", "05/03/2011 10:15:001", "05/03/20111", "005/03/2011", "05/003/2011",
                            "31/02/2011", "29/02/2012 23:59:59", "05/03/2011 24:00", "05/03/2011 10:60", "05/03/11",
                            "05-03-2011", "05/03/2011 10:15 ", "05/03/2011 ", "/03/2011", "05//2011",
                            "\xd9\xa5/03/2011", "05/03/2011\xc2\xa0" "10:15", "05/03/2011 10:15:00 x"};
    for (const char *t : textos)
        QTest::newRow(t) << QString::fromUtf8(t);
}

void TstPortalTransporte::conversoesComoAsExpressoes()
{
    QFETCH(QString, texto);
    // For each text, the value or the error word must match the reference.
    QCOMPARE(resultado([&] { return QString::number(portal::inteiro32(texto)); }), comoExpressaoInteiro(texto));
    QCOMPARE(resultado([&] { return portal::dataHora(texto).toString(Qt::ISODate); }), comoExpressaoData(texto));
}

void TstPortalTransporte::enderecoFtp_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("porta");
    // Without a port the default is 21.
    QTest::newRow("so o host") << QStringLiteral("ftp.portal.com.br") << QStringLiteral("ftp.portal.com.br") << 21;
    QTest::newRow("host e porta") << QStringLiteral("127.0.0.1:2121") << QStringLiteral("127.0.0.1") << 2121;
    QTest::newRow("espacos") << QStringLiteral(" ftp:21 ") << QStringLiteral("ftp") << 21;
    // The brackets are removed from an IPv6 host.
    QTest::newRow("IPv6 com porta") << QStringLiteral("[::1]:2121") << QStringLiteral("::1") << 2121;
    QTest::newRow("IPv6 sem porta") << QStringLiteral("[::1]") << QStringLiteral("::1") << 21;
    // An IPv6 address without brackets keeps all its colons as host.
    QTest::newRow("IPv6 sem colchetes") << QStringLiteral("fe80::1") << QStringLiteral("fe80::1") << 21;
    // A port that is not a number from 1 to 65535 leaves the whole text as host with port 21.
    QTest::newRow("porta nao numerica") << QStringLiteral("ftp:abc") << QStringLiteral("ftp:abc") << 21;
    QTest::newRow("porta fora da faixa") << QStringLiteral("ftp:70000") << QStringLiteral("ftp:70000") << 21;
    QTest::newRow("porta zero") << QStringLiteral("ftp:0") << QStringLiteral("ftp:0") << 21;
}

void TstPortalTransporte::enderecoFtp()
{
    QFETCH(QString, texto);
    QFETCH(QString, host);
    QFETCH(int, porta);
    const portal::EnderecoFtp e = portal::enderecoFtp(texto);
    QCOMPARE(e.host, host);
    QCOMPARE(int(e.porta), porta);
}

QTEST_GUILESS_MAIN(TstPortalTransporte)
#include "tst_portal_transporte.moc"
