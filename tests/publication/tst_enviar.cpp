// The publication record: write rules, client list, notice mode, the validation rules in their
// order with their messages and focus controls, and its place in the environment object.
#include "TestHome.h"
#include "platform/ErrorCodes.h"
#include "publication/classEnviar.h"
#include "shell/classAmbiente.h"

#include <QTest>

namespace {

// Checks the publication record classEnviar on its own and as classAmbiente builds it. A Registro
// builds the record over a folder string and a focus string that the record reads and writes in
// place, with 9 March 2011 as today, so a test can change the folder after construction and still
// see which control Validar names. Setters normalise dates, descriptions and type codes as they
// store them. Try starts the next file by emptying the client list and any pending message, and
// keeps the other fields and the notice mode. Validar runs its rules in a fixed order and leaves
// its verdict in Validado, MensagemErro and the focus string, and Catch hands the message back.
const QDate kHoje(2011, 3, 9);
const QString kAntes = QStringLiteral("(antes)");   // ControleValidacao left untouched
const QString kNome = QStringLiteral("Balanço 03.pdf");
// Ending added to each date rule's message; the client, description and folder messages end
// differently, as msg builds them.
const QString kSufixo = QStringLiteral("\r\nErro Indefinido!");

// A record wired to its own folder value and focus name, as the environment object wires it.
struct Registro {
    // Five levels, each followed by a separator, with only level one chosen; this form passes the
    // folder rule, while an empty string fails it (see the "sem pasta" row).
    QString pasta = QStringLiteral("10|0|0|0|0|");
    QString controle = kAntes;
    // Declared after pasta and controle, so both exist before the record binds to them. The record
    // goes on writing the focus string after construction, and the validar rows read it back.
    classEnviar enviar{pasta, controle, kHoje};
    Registro() { enviar.Inicia(kHoje); }
};

// One file as the dialog loads it; the defaults pass validation.
struct Caso {
    // One client id; an empty list trips the first rule.
    QList<int> clientes{5};
    // Type 2 has no due-date rules, so the rows that exercise those rules set type 0.
    int tipo = 2;
    QString descricao = QStringLiteral("Balancete");
    QString ativacao = QString();
    QString expiracao = QString();
    QString vencimento = QString();
    QString pasta = QStringLiteral("10|0|0|0|0|");
};

// Builds the expected message text: the rule's lead-in, the file name, "!" and an optional ending.
// For example, the lead-in "Selecione uma pasta para o arquivo " with ending "\r\n" gives that
// lead-in, then "Balanço 03.pdf!", then a line break.
QString msg(const char *texto, const QString &fim = QString())
{
    return QString::fromUtf8(texto) + kNome + QLatin1Char('!') + fim;
}

} // namespace

Q_DECLARE_METATYPE(Caso)

class TstEnviar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void datas_data();
    void datas();
    void descricao_data();
    void descricao();
    void tipoArquivo_data();
    void tipoArquivo();
    void tpArquivoChar_data();
    void tpArquivoChar();
    void empresas_data();
    void empresas();
    void contagemDeClientesEm16Bits();
    void avisar_data();
    void avisar();
    void validar_data();
    void validar();
    void nomeForaDoPortal_data();
    void nomeForaDoPortal();
    void validarLimpaVencimentoEValor_data();
    void validarLimpaVencimentoEValor();
    void validadoSegueOUltimoValidar();
    void ambienteCriaORegistro_data();
    void ambienteCriaORegistro();
    void ambienteLigaPastaEControle();
};

void TstEnviar::datas_data()
{
    // Dates are kept as dd/MM/yyyy. Day and month are zero-padded on the way in and surrounding
    // spaces are trimmed. Any other text, including an impossible day, a two-digit year, ISO form
    // or a time part, is stored as an empty string.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("data") << QStringLiteral("09/03/2011") << QStringLiteral("09/03/2011");
    QTest::newRow("sem zeros") << QStringLiteral("9/3/2011") << QStringLiteral("09/03/2011");
    QTest::newRow("espacos em volta") << QStringLiteral(" 29/02/2012 ") << QStringLiteral("29/02/2012");
    QTest::newRow("vazio") << QString() << QString();
    QTest::newRow("dia inexistente") << QStringLiteral("29/02/2011") << QString();
    QTest::newRow("mes 13") << QStringLiteral("01/13/2011") << QString();
    QTest::newRow("ano com dois digitos") << QStringLiteral("09/03/11") << QString();
    QTest::newRow("forma ISO") << QStringLiteral("2011-03-09") << QString();
    QTest::newRow("com hora") << QStringLiteral("09/03/2011 10:00") << QString();
    QTest::newRow("texto") << QStringLiteral("amanhã") << QString();
}

void TstEnviar::datas()
{
    QFETCH(QString, texto);
    QFETCH(QString, guardado);
    Registro r;
    auto &e = r.enviar;
    // Non-empty starting values show that unparseable text clears the field instead of leaving the
    // previous date in place.
    e.setAtivacao(QStringLiteral("01/01/2011"));
    e.setExpiracao(QStringLiteral("01/01/2011"));
    e.setAtivacao(texto);
    e.setExpiracao(texto);
    e.setVencimento(texto);
    QCOMPARE(e.Ativacao(), guardado);
    QCOMPARE(e.Expiracao(), guardado);
    QCOMPARE(e.Vencimento(), guardado);
}

void TstEnviar::descricao_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("guardado");
    // 33 repeats of three characters plus one make exactly 100 characters, so the cut is counted
    // in characters, accents included, and not in encoded bytes.
    const QString cem = QStringLiteral("ção").repeated(33) + QLatin1Char('x');
    QTest::newRow("150 caracteres") << QString(150, QLatin1Char('a')) << QString(100, QLatin1Char('a'));
    QTest::newRow("acentos alem de 100") << cem + QStringLiteral("ção") << cem;
    QTest::newRow("exatamente 100") << cem << cem;
    // Descriptions are cut at 100 characters but are not trimmed.
    QTest::newRow("espacos mantidos") << QStringLiteral("  Nota  ") << QStringLiteral("  Nota  ");
}

void TstEnviar::descricao()
{
    QFETCH(QString, texto);
    QFETCH(QString, guardado);
    Registro r;
    r.enviar.setDescricao(texto);
    QCOMPARE(r.enviar.Descricao(), guardado);
}

void TstEnviar::tipoArquivo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<QString>("letra");
    QTest::addColumn<QString>("mensagem");
    // Codes 0 to 2 map to one letter, used both as the document code and by TpArquivoChar. A code
    // past the table falls back to code "D" with no letter and no message. Only a negative code
    // leaves the invalid-type message pending for Catch.
    QTest::newRow("pagamentos") << 0 << "P" << "P" << QString();
    QTest::newRow("relatorios") << 1 << "R" << "R" << QString();
    QTest::newRow("diversos") << 2 << "D" << "D" << QString();
    QTest::newRow("fora da tabela") << 7 << "D" << "" << QString();
    QTest::newRow("negativo") << -1 << "D" << "" << QStringLiteral("Tipo de Arquivo Inválido!");
}

void TstEnviar::tipoArquivo()
{
    QFETCH(int, tipo);
    QFETCH(QString, cod);
    QFETCH(QString, letra);
    QFETCH(QString, mensagem);
    Registro r;
    auto &e = r.enviar;
    e.setTipoArquivo(static_cast<qint16>(tipo));
    QCOMPARE(int(e.TipoArquivo()), tipo);   // a negative code is still stored
    QCOMPARE(e.Cod_TpDoc(), cod);
    QCOMPARE(e.TpArquivoChar(), letra);
    // Sentinel showing that Catch returns false and leaves its argument alone when no message is
    // pending.
    QString recebido = QStringLiteral("intocado");
    QCOMPARE(e.Catch(recebido), !mensagem.isEmpty());
    QCOMPARE(recebido, mensagem.isEmpty() ? QStringLiteral("intocado") : mensagem);
    // Try discards the pending message that a negative type left.
    e.Try();
    QVERIFY(e.MensagemErro().isEmpty());
}

void TstEnviar::tpArquivoChar_data()
{
    QTest::addColumn<int>("proprio");
    QTest::addColumn<int>("argumento");
    QTest::addColumn<QString>("letra");
    // An argument of 0 means the record's own type is used; any other argument replaces it, and a
    // value outside 0..2 gives an empty letter. For example, own type 2 with argument 1 gives "R".
    QTest::newRow("zero usa o proprio") << 1 << 0 << "R";
    QTest::newRow("argumento prevalece") << 2 << 1 << "R";
    QTest::newRow("argumento 2") << 0 << 2 << "D";
    QTest::newRow("argumento fora da tabela") << 1 << 3 << "";
    QTest::newRow("argumento negativo") << 1 << -1 << "";
}

void TstEnviar::tpArquivoChar()
{
    QFETCH(int, proprio);
    QFETCH(int, argumento);
    QFETCH(QString, letra);
    Registro r;
    r.enviar.setTipoArquivo(static_cast<qint16>(proprio));
    QCOMPARE(r.enviar.TpArquivoChar(static_cast<qint16>(argumento)), letra);
}

void TstEnviar::empresas_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("texto");
    // Try empties the list, so with no new clients Empresas is empty. Otherwise the ids are joined
    // with '*' in call order, repeats and negative ids included.
    QTest::newRow("so Try") << QList<int>{} << QString();
    QTest::newRow("dois") << QList<int>{5, 9} << QStringLiteral("5*9");
    QTest::newRow("ordem de entrada e repetidos") << QList<int>{12, 7, 30, 7} << QStringLiteral("12*7*30*7");
    QTest::newRow("limites de 32 bits") << QList<int>{2147483647, -1} << QStringLiteral("2147483647*-1");
}

void TstEnviar::empresas()
{
    QFETCH(QList<int>, ids);
    QFETCH(QString, texto);
    Registro r;
    auto &e = r.enviar;
    // Stale client that Try must drop; if it survived, every expected string would begin with
    // "99*".
    e.AddCliente(99);   // the previous file's client
    e.Try();
    for (const int id : ids)
        e.AddCliente(id);
    QCOMPARE(e.Empresas(), texto);
}

void TstEnviar::contagemDeClientesEm16Bits()
{
    Registro r;
    // Ids 0..32766 fill the list to 32767 entries, the most a signed 16-bit count holds.
    for (int i = 0; i < 32767; ++i)
        r.enviar.AddCliente(i);
    try {
        // The next add throws ErroPrograma with code Estouro instead of wrapping the count.
        r.enviar.AddCliente(32767);
        QFAIL("the 32768th client fits no 16-bit count");
    } catch (const plataforma::ErroPrograma &erro) {
        QCOMPARE(erro.codigo(), static_cast<int>(plataforma::CodigoErro::Estouro));
    }
    // The rejected id was not appended; the last entry is still 32766.
    QVERIFY(r.enviar.Empresas().endsWith(QStringLiteral("*32766")));
}

void TstEnviar::avisar_data()
{
    // Every row starts from mode 3 with the list "antes@x.com".
    QTest::addColumn<bool>("todos");
    QTest::addColumn<QVariant>("emails");   // invalid: argument absent
    QTest::addColumn<bool>("reseta");
    QTest::addColumn<QString>("resultado");
    QTest::addColumn<QString>("lista");
    const QString antes = QStringLiteral("antes@x.com");
    QTest::newRow("reseta") << true << QVariant(QStringLiteral("a@b.com")) << true << "0" << QString();
    QTest::newRow("todos") << true << QVariant(QStringLiteral("a@b.com")) << false << "2" << antes;
    QTest::newRow("sem lista") << false << QVariant() << false << "1" << antes;
    QTest::newRow("lista") << false << QVariant(QStringLiteral("a@b.com;c@d.com")) << false
                           << "3a@b.com;c@d.com" << QStringLiteral("a@b.com;c@d.com");
    QTest::newRow("lista vazia informada") << false << QVariant(QString()) << false << "3" << QString();
}

void TstEnviar::avisar()
{
    QFETCH(bool, todos);
    QFETCH(QVariant, emails);
    QFETCH(bool, reseta);
    QFETCH(QString, resultado);
    QFETCH(QString, lista);
    Registro r;
    auto &e = r.enviar;
    // A fresh record starts in mode "0".
    QCOMPARE(e.Emails(), QStringLiteral("0"));
    // Puts the record in mode 3 with a list, so each row can show whether that list is kept or
    // replaced.
    e.Avisar(false, QStringLiteral("antes@x.com"));
    const std::optional<QString> pEmails = emails.isValid() ? std::optional<QString>(emails.toString()) : std::nullopt;
    e.Avisar(todos, pEmails, reseta);
    QCOMPARE(e.Emails(), resultado);
    QCOMPARE(e.ListaEmails(), lista);
    e.Try();   // the mode survives the next file
    QCOMPARE(e.Emails(), resultado);
}

void TstEnviar::validar_data()
{
    QTest::addColumn<Caso>("caso");
    QTest::addColumn<bool>("validado");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("controle");
    // ok rows expect success with no message and the focus sentinel unchanged. falha rows give the
    // expected message and the control name Validar writes, or the sentinel when the rule names no
    // control.
    const auto ok = [](const char *nome, const Caso &c) { QTest::newRow(nome) << c << true << QString() << kAntes; };
    const auto falha = [](const char *nome, const Caso &c, const QString &m, const QString &ctl) {
        QTest::newRow(nome) << c << false << m << ctl;
    };
    const QString hojeAt = msg("A data de ativação não pode ser menor que a data de hoje para o arquivo ", kSufixo);
    const QString venceAt = msg("A data de ativação não pode ser maior ou igual a data vencimento para o arquivo ", kSufixo);
    const QString hojeEx = msg("A data de expiração não pode ser menor ou igual a data de hoje para o arquivo ", kSufixo);
    const QString atEx = msg("A data de expiração não pode ser menor ou igual a data de ativação para o arquivo ", kSufixo);
    const QString venceEx = msg("A data de expiração não pode ser menor ou igual a data de vencimento para o arquivo ", kSufixo);
    const QString semPasta = msg("Selecione uma pasta para o arquivo ", QStringLiteral("\r\n"));
    const QString at = QStringLiteral("dtpAtivacao");
    const QString ex = QStringLiteral("dtpExpiracao");

    // Rows that trip two rules at once fix the order: clients; a blank description; activation
    // before today; for type 0, activation on or after the due date; expiration on or before
    // today; expiration on or before activation; for type 0, expiration on or before the due date;
    // and last the folder.
    ok("sem datas", {});
    // Activation may equal today (9 March); expiration must be strictly later than today.
    ok("ativacao hoje", {.ativacao = "09/03/2011", .expiracao = "10/03/2011"});
    falha("sem cliente nem descricao", {.clientes = {}, .descricao = ""},
          msg("É necessário selecionar um ou mais clientes para o arquivo "), QStringLiteral("cboCarteira"));
    // Spaces alone count as no description, and this rule fires before the earlier-than-today
    // activation rule.
    falha("descricao de espacos antes das datas", {.descricao = "   ", .ativacao = "01/03/2011"},
          msg("Descrição deve ser preenchido para o arquivo "), QStringLiteral("txtDescricao"));
    falha("ativacao ontem", {.ativacao = "08/03/2011"}, hojeAt, at);
    // For payments (type 0), activation must come strictly before the due date; equal dates fail.
    falha("pagamento vence na ativacao", {.tipo = 0, .ativacao = "10/03/2011", .vencimento = "10/03/2011"}, venceAt, at);
    falha("pagamento vence antes da ativacao", {.tipo = 0, .ativacao = "20/03/2011", .vencimento = "15/03/2011"}, venceAt, at);
    falha("expiracao hoje", {.expiracao = "09/03/2011"}, hojeEx, ex);
    falha("expiracao na ativacao", {.ativacao = "15/03/2011", .expiracao = "15/03/2011"}, atEx, ex);
    falha("expiracao antes da ativacao", {.ativacao = "20/03/2011", .expiracao = "15/03/2011"}, atEx, ex);
    falha("pagamento expira no vencimento",
          {.tipo = 0, .ativacao = "10/03/2011", .expiracao = "15/03/2011", .vencimento = "15/03/2011"}, venceEx, ex);
    falha("pagamento expira antes do vencimento", {.tipo = 0, .expiracao = "15/03/2011", .vencimento = "20/03/2011"}, venceEx, ex);
    ok("pagamento em ordem", {.tipo = 0, .ativacao = "10/03/2011", .expiracao = "20/03/2011", .vencimento = "15/03/2011"});
    // A payment with no due date passes when it has no dates to compare with it.
    ok("pagamento sem vencimento nem datas", {.tipo = 0});
    // comparing with a missing due date is an unexpected failure: no control, bare suffix
    falha("pagamento sem vencimento com ativacao", {.tipo = 0, .ativacao = "10/03/2011"}, QStringLiteral("Erro Indefinido!"), kAntes);
    falha("pagamento sem vencimento com expiracao", {.tipo = 0, .expiracao = "20/03/2011"}, QStringLiteral("Erro Indefinido!"), kAntes);
    ok("diversos ignora vencimento", {.tipo = 2, .ativacao = "20/03/2011", .expiracao = "30/03/2011", .vencimento = "10/03/2011"});
    ok("relatorios ignora vencimento", {.tipo = 1, .ativacao = "20/03/2011", .expiracao = "30/03/2011", .vencimento = "10/03/2011"});
    // A missing folder fails with its own message but names no control, so the sentinel stays.
    falha("sem pasta", {.pasta = ""}, semPasta, kAntes);
    // Date rules run before the folder rule, so the expiration failure is the one reported.
    falha("data antes da pasta", {.expiracao = "01/03/2011", .pasta = ""}, hojeEx, ex);
    // A negative type is not a validation failure: Validado is true, yet MensagemErro still
    // carries the type warning and Catch reports it.
    QTest::newRow("tipo negativo passa com seu aviso") << Caso{.tipo = -1} << true << QStringLiteral("Tipo de Arquivo Inválido!") << kAntes;
    // The client rule outranks the type warning, and its message replaces that warning.
    falha("tipo negativo sem cliente", {.clientes = {}, .tipo = -1},
          msg("É necessário selecionar um ou mais clientes para o arquivo "), QStringLiteral("cboCarteira"));
}

void TstEnviar::validar()
{
    QFETCH(Caso, caso);
    QFETCH(bool, validado);
    QFETCH(QString, mensagem);
    QFETCH(QString, controle);
    Registro r;
    auto &e = r.enviar;
    // Assigned after construction; the record reads the folder through its binding when Validar
    // runs.
    r.pasta = caso.pasta;
    // Empties the client list before the row's clients are added.
    e.Try();
    for (const int id : caso.clientes)
        e.AddCliente(id);
    e.setDescricao(caso.descricao);
    e.setAtivacao(caso.ativacao);
    e.setExpiracao(caso.expiracao);
    e.setVencimento(caso.vencimento);
    e.setTipoArquivo(static_cast<qint16>(caso.tipo));

    e.Validar(kNome);
    QCOMPARE(e.Validado(), validado);
    QCOMPARE(e.MensagemErro(), mensagem);
    QCOMPARE(r.controle, controle);
    QString recebido;
    // Catch yields the same message Validar left, and returns true only when a message is pending.
    QCOMPARE(e.Catch(recebido), !mensagem.isEmpty());
    QCOMPARE(recebido, mensagem);
}

void TstEnviar::nomeForaDoPortal_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("fora");   // the characters named; empty: the name passes

    // Characters outside Windows-1252 are named once each, separated by spaces, in order of first
    // appearance. Latin accents, the cedilla, the euro sign and one-half all pass.
    QTest::newRow("japones") << QStringLiteral("日本語.pdf") << QStringLiteral("日 本 語");
    QTest::newRow("acentos, cedilha e euro passam") << QStringLiteral("Relatório março € ½.pdf") << QString();
    QTest::newRow("so os de fora, cada um uma vez") << QStringLiteral("Łódź Łódź.pdf") << QStringLiteral("Ł ź");
    // A character outside the basic plane is named whole, not as two halves.
    QTest::newRow("fora do plano basico") << QStringLiteral("Recibo 😀.pdf") << QStringLiteral("😀");
}

// The portal speaks Windows-1252: a name it cannot carry would be registered with "?" in place
// of those characters and never match the upload, so the record is refused before anything goes.
void TstEnviar::nomeForaDoPortal()
{
    QFETCH(QString, nome);
    QFETCH(QString, fora);
    Registro r;
    auto &e = r.enviar;
    // Starts a new file, then adds one client, a description and type 2, so the name is the only
    // rule left that can fail.
    e.Try();
    e.AddCliente(5);
    e.setDescricao(QStringLiteral("Balancete"));
    e.setTipoArquivo(2);

    e.Validar(nome);
    QCOMPARE(e.Validado(), fora.isEmpty());
    QCOMPARE(e.MensagemErro(), fora.isEmpty() ? QString()
                                              : QStringLiteral("O nome do arquivo ") + nome
                                                    + QStringLiteral(" tem caracteres que o portal não aceita: ") + fora
                                                    + QStringLiteral("\r\nRenomeie o arquivo e tente novamente."));
    // the file list, where the name is
    QCOMPARE(r.controle, fora.isEmpty() ? kAntes : QStringLiteral("lstArquivos"));
}

void TstEnviar::validarLimpaVencimentoEValor_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("vencimento");
    QTest::addColumn<double>("valor");
    // Only payments keep their due date and value. For any other type, negative included, Validar
    // empties the due date and sets the value to 0.
    QTest::newRow("pagamentos mantem") << 0 << QStringLiteral("30/03/2011") << 1234.5;
    QTest::newRow("relatorios limpa") << 1 << QString() << 0.0;
    QTest::newRow("diversos limpa") << 2 << QString() << 0.0;
    QTest::newRow("negativo limpa") << -3 << QString() << 0.0;
}

void TstEnviar::validarLimpaVencimentoEValor()
{
    QFETCH(int, tipo);
    QFETCH(QString, vencimento);
    QFETCH(double, valor);
    Registro r;
    auto &e = r.enviar;
    r.pasta.clear();   // validation goes on to fail at the folder
    e.AddCliente(5);
    e.setDescricao(QStringLiteral("Guia"));
    e.setVencimento(QStringLiteral("30/03/2011"));
    e.setValor(1234.5);
    e.setTipoArquivo(static_cast<qint16>(tipo));
    // The clearing happens in a call that goes on to fail at the folder.
    e.Validar(kNome);
    QVERIFY(!e.Validado());
    QCOMPARE(e.Vencimento(), vencimento);
    QCOMPARE(e.Valor(), valor);
}

void TstEnviar::validadoSegueOUltimoValidar()
{
    Registro r;
    auto &e = r.enviar;
    e.AddCliente(5);
    e.setDescricao(QStringLiteral("Guia"));
    e.setTipoArquivo(2);
    // Validado tracks the latest call: true here, false after Try empties the clients, and true
    // again once a client is added.
    e.Validar(kNome);
    QVERIFY(e.Validado());

    // next file: Try keeps the fields, so only the client list needs filling again
    e.Try();
    e.Validar(QStringLiteral("b.pdf"));
    QVERIFY(!e.Validado());
    e.AddCliente(6);
    e.Validar(QStringLiteral("b.pdf"));
    QVERIFY(e.Validado());
    // Try left the description in place.
    QCOMPARE(e.Descricao(), QStringLiteral("Guia"));
}

void TstEnviar::ambienteCriaORegistro_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("vencimento");
    // The due date defaults to one month after today, cut back to the last day of the shorter
    // month. For example, 31 Jan 2011 gives 28 Feb, 31 Jan 2012 gives 29 Feb, and 31 Mar gives 30
    // Apr.
    QTest::newRow("meio do mes") << QDate(2011, 3, 9) << QStringLiteral("09/04/2011");
    QTest::newRow("31 de janeiro") << QDate(2011, 1, 31) << QStringLiteral("28/02/2011");
    QTest::newRow("31 de janeiro bissexto") << QDate(2012, 1, 31) << QStringLiteral("29/02/2012");
    QTest::newRow("31 de marco") << QDate(2011, 3, 31) << QStringLiteral("30/04/2011");
    QTest::newRow("virada de ano") << QDate(2011, 12, 31) << QStringLiteral("31/01/2012");
}

void TstEnviar::ambienteCriaORegistro()
{
    QFETCH(QDate, hoje);
    QFETCH(QString, vencimento);
    TestHome home;
    // One second before midnight still counts as that day.
    home.relogio.define(QDateTime(hoje, QTime(23, 59, 59)));
    auto s = home.servicos();
    classAmbiente amb(s);
    // The environment's record takes today from the test clock, starts with type 0 and notice mode
    // "0", and is not yet validated.
    QCOMPARE(amb.Enviar.DataReferencia(), hoje);
    QCOMPARE(amb.Enviar.Vencimento(), vencimento);
    QCOMPARE(amb.Enviar.TipoArquivo(), qint16(0));
    QCOMPARE(amb.Enviar.Emails(), QStringLiteral("0"));
    QVERIFY(!amb.Enviar.Validado());
}

void TstEnviar::ambienteLigaPastaEControle()
{
    // classAmbiente binds its record to its own ControleValidacao and pasta members, so changing
    // amb.pasta later changes the outcome of the next Validar.
    TestHome home;
    auto s = home.servicos();
    classAmbiente amb(s);
    auto &e = amb.Enviar;
    e.Try();
    e.AddCliente(52);
    e.setDescricao(QStringLiteral("Folha"));
    e.setTipoArquivo(2);
    e.setExpiracao(QStringLiteral("09/03/2011"));   // the fake clock's today
    // An expiration equal to today fails and writes dtpExpiracao into the environment's focus
    // string.
    e.Validar(kNome);
    QCOMPARE(amb.ControleValidacao, QStringLiteral("dtpExpiracao"));

    e.setExpiracao(QString());
    // With the date cleared, validation reaches the folder rule, which the environment's starting
    // folder value fails.
    e.Validar(kNome);
    QCOMPARE(e.MensagemErro(), msg("Selecione uma pasta para o arquivo ", QStringLiteral("\r\n")));

    // Two chosen levels followed by zeros pass the folder rule.
    amb.pasta = QStringLiteral("10|20|0|0|0|");
    e.Validar(kNome);
    QVERIFY(e.Validado());
}

QTEST_GUILESS_MAIN(TstEnviar)
#include "tst_enviar.moc"
