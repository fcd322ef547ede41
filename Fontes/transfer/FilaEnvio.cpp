/*
 * Keeps the local send queue on disk. Each queued document is copied into the files folder under a
 * numbered name, described by one index line, and given a JSON data file named after the copy.
 * Enfileirar prepares the folders, numbers each copy past the highest one present, copies it and
 * writes its data, and only then appends the index line under the index's lock. Retira, under the
 * same lock, rewrites the index without one line before it deletes that line's copy and data.
 * CarregaFila and Entradas only read the index, splitting each line into eleven fields.
 */
#include "transfer/FilaEnvio.h"

#include "platform/Ansi.h"
#include "platform/Folders.h"
#include "publication/DataTexto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace transferencia {

namespace {

const QString kSeparador = QStringLiteral(">@%");
const QString kQuebraObs = QStringLiteral("@|-");
const QString kCrLf = QStringLiteral("\r\n");
const QString kNaoValidado = QStringLiteral("Não foi possível validar o arquivo!");
const QString kErroIndefinido = QStringLiteral("Erro indefinido durante o enfileiramento!");
const QString kProblemasFila = QStringLiteral("Problemas ao carregar a fila!");
// The number of fields in an index line; every reader pads or cuts each line to this many.
constexpr int kCampos = 11;

// A value must neither end the line nor split the record: line breaks become spaces and a
// separator inside the text loses its "@".
QString campo(QString texto)
{
    // For example "a\r\nb>@%c" becomes "a  b>_%c": CR and LF each turn into their own space.
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    texto.replace(kSeparador, QStringLiteral(">_%"));
    return texto;
}

// The observation keeps its line breaks as "@|-"; the text box gives bare LFs, not CR LF.
QString observacao(QString texto)
{
    // CR LF is replaced first so that it becomes one marker, not two: "x\r\ny" gives "x@|-y". A
    // lone CR or LF also gives one marker, and campo then finds no line break left.
    texto.replace(kCrLf, kQuebraObs);
    texto.replace(QLatin1Char('\r'), kQuebraObs);
    texto.replace(QLatin1Char('\n'), kQuebraObs);
    return campo(texto);
}

QString textoValor(double valor)
{
    // The value is written in Brazilian form, with a decimal comma, no grouping and up to 15
    // significant digits: 1234.5 gives "1234,5". MultiplosEnvios reads it back with the same
    // locale.
    QLocale local(QLocale::Portuguese, QLocale::Brazil);
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(valor, 'g', 15);
}

bool soDigitos(QStringView texto)
{
    // Only ASCII digits count and empty text is rejected, so an empty name gives -1 in
    // numeroCopia.
    return !texto.isEmpty()
        && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Lines end at CR LF; a lone CR or LF from another writer ends a line too.
QStringList linhasDe(const QString &texto)
{
    // The alternatives are tried in order, so CR LF is one break and never leaves an empty line
    // between the CR and the LF.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = texto.split(quebra);
    // The index's final CR LF would leave one empty last piece, and only that piece is dropped. An
    // empty line inside the file still counts: "a\r\n\r\nb\r\n" gives "a", "" and "b".
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The index's lines with the bytes each one spans, its line break included.
struct LinhaBruta {
    qsizetype inicio = 0;
    qsizetype fim = 0;
    QString texto;
};

// Works on the raw bytes so that Retira can write every kept line back byte for byte; each entry's
// fim is where the next line starts. A CR LF pair is one break and a lone CR or LF is one byte:
// for "a\r\nb\n" the lines span 0 to 3 and 3 to 5. The decoded text leaves out the break, and a
// last line without a break ends at the size.
QList<LinhaBruta> linhasBrutas(const QByteArray &bytes)
{
    QList<LinhaBruta> linhas;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        qsizetype fim = inicio;
        while (fim < bytes.size() && bytes.at(fim) != '\r' && bytes.at(fim) != '\n')
            ++fim;
        const QString texto = plataforma::deAnsi(bytes.mid(inicio, fim - inicio));
        if (fim < bytes.size())
            fim += (bytes.at(fim) == '\r' && fim + 1 < bytes.size() && bytes.at(fim + 1) == '\n') ? 2 : 1;
        linhas.append({inicio, fim, texto});
        inicio = fim;
    }
    return linhas;
}

QString copiaDaLinha(const QString &linha)
{
    // Field 1 is the copy name; a line with no separator gives an empty name.
    return linha.section(kSeparador, 1, 1);
}

// The copy name comes from an index another copy of the program (or anyone) may have written:
// only a plain name stays inside the queue's folders.
bool nomeDeCopiaSeguro(const QString &copia)
{
    // Any one of these characters rejects the whole name, and both kinds of path separator are
    // refused on every platform.
    return !copia.isEmpty() && copia != QStringLiteral(".") && copia != QStringLiteral("..")
        && !copia.contains(QLatin1Char('/')) && !copia.contains(QLatin1Char('\\'))
        && !copia.contains(QLatin1Char(':')) && !copia.contains(QChar(0));
}

} // namespace

// Writes every field under a fixed key; deJson reads the same keys back.
QByteArray DadosEnvio::json() const
{
    QJsonArray params;
    for (const QString &p : parametros)
        params.append(p);
    const QJsonObject objeto{
        {QStringLiteral("pasta"), pasta},
        {QStringLiteral("usuariosId"), usuariosId},
        {QStringLiteral("email"), email},
        {QStringLiteral("parametros"), params},
        {QStringLiteral("descricao"), descricao},
        {QStringLiteral("observacao"), observacao},
        {QStringLiteral("enfileiradoEm"), enfileiradoEm},
        {QStringLiteral("enviando"), enviando},
        {QStringLiteral("falha"), falha},
    };
    return QJsonDocument(objeto).toJson(QJsonDocument::Indented);
}

// Anything that is not a JSON object gives nothing. Inside an object, a missing or mistyped key
// reads as empty text or false. Parameters beyond five are ignored, and missing ones stay empty.
std::optional<DadosEnvio> DadosEnvio::deJson(const QByteArray &bytes)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    DadosEnvio d;
    d.pasta = o.value(QStringLiteral("pasta")).toString();
    d.usuariosId = o.value(QStringLiteral("usuariosId")).toString();
    d.email = o.value(QStringLiteral("email")).toString();
    const QJsonArray params = o.value(QStringLiteral("parametros")).toArray();
    for (qsizetype i = 0; i < qsizetype(d.parametros.size()) && i < params.size(); ++i)
        d.parametros[size_t(i)] = params.at(i).toString();
    d.descricao = o.value(QStringLiteral("descricao")).toString();
    d.observacao = o.value(QStringLiteral("observacao")).toString();
    d.enfileiradoEm = o.value(QStringLiteral("enfileiradoEm")).toString();
    d.enviando = o.value(QStringLiteral("enviando")).toBool();
    d.falha = o.value(QStringLiteral("falha")).toString();
    return d;
}

QString FilaEnvio::pasta() const
{
    return m_amb.pathUser + QStringLiteral("queqe") + plataforma::separador();
}

QString FilaEnvio::pastaArquivos() const
{
    return pasta() + QStringLiteral("files") + plataforma::separador();
}

QString FilaEnvio::indice() const
{
    return pasta() + QStringLiteral("vrmf.rlx");
}

QString FilaEnvio::pastaDados() const
{
    return pasta() + QStringLiteral("dados") + plataforma::separador();
}

QString FilaEnvio::arquivoCopia(const QString &copia) const
{
    // An empty path tells each caller to leave the file alone, so no path is ever built from a
    // name the check refused.
    return nomeDeCopiaSeguro(copia) ? pastaArquivos() + copia : QString();
}

QString FilaEnvio::arquivoDados(const QString &copia) const
{
    return nomeDeCopiaSeguro(copia) ? pastaDados() + copia + QStringLiteral(".json") : QString();
}

qint64 FilaEnvio::numeroCopia(const QString &nome)
{
    // A name whose last three characters are not all digits is no copy: "file012" passes, while
    // "notes.txt" and "file1a" give -1.
    if (!soDigitos(QStringView(nome).right(3)))
        return -1;
    // The whole run of digits at the end, so that file1000 follows file999 instead of reading as
    // 0 and being overwritten by every later copy.
    qsizetype inicio = nome.size();
    // Scans back from the end while the characters are ASCII digits. For "file1000" the scan stops
    // at index 4, and the number is 1000.
    while (inicio > 0 && nome.at(inicio - 1).isDigit() && nome.at(inicio - 1).unicode() < 0x80)
        --inicio;
    bool ok = false;
    const qint64 numero = QStringView(nome).mid(inicio).toLongLong(&ok);
    // The run is all digits, so toLongLong fails only when the run is too long for 64 bits; the
    // last three digits are used then.
    return ok ? numero : QStringView(nome).right(3).toLongLong();
}

QString FilaEnvio::linhaIndice(const classEnviar &enviar, const QString &copia, const QString &tituloArquivo)
{
    // The field order is the layout every reader depends on: 0 companies, 1 copy, 2 file title, 3
    // type, 4 description, 5 activation, 6 expiration, 7 observation, 8 notices, 9 value, 10 due
    // date. The companies and the copy go in unchanged, and every other text is made single-line
    // and free of the separator.
    const QStringList campos{
        enviar.Empresas(),
        copia,
        campo(tituloArquivo),
        QString::number(enviar.TipoArquivo()),
        campo(enviar.Descricao()),
        campo(enviar.Ativacao()),
        campo(enviar.Expiracao()),
        observacao(enviar.Observacao()),
        campo(enviar.Emails()),
        textoValor(enviar.Valor()),
        campo(enviar.Vencimento()),
    };
    QString linha;
    for (const QString &c : campos)
        linha += c + kSeparador;
    return linha + kCrLf;
}

QString FilaEnvio::rotulo(const QString &empresas, const QList<portal::LinhaCliente> &clientes)
{
    // A list joined with the observation marker counts its markers: "1@|-2@|-" gives
    // "(2)Empresas". A "*"-joined list counts its parts: "1*2*3" gives "(3)Empresas".
    if (empresas.contains(kQuebraObs))
        return QStringLiteral("(%1)Empresas").arg(empresas.count(kQuebraObs));
    // several companies, as queued: their count
    if (empresas.contains(QLatin1Char('*')))
        return QStringLiteral("(%1)Empresas").arg(empresas.count(QLatin1Char('*')) + 1);
    // A single id is looked up in the directory's client list, and the first match gives the name.
    for (const portal::LinhaCliente &c : clientes) {
        if (c.id == empresas)
            return c.nome;
    }
    // a company the directory no longer lists keeps its id
    return empresas;
}

// Creates the program folder and the queue folder when they are absent. A new files folder means a
// new queue, so only the data folder is added then. When files already exists but the index does
// not, everything in files and dados is deleted first. A missing data folder is created at the
// end.
bool FilaEnvio::preparaPastas()
{
    const plataforma::FileService &fso = m_amb.fso;
    for (const QString &p : {m_amb.pathUser, pasta()}) {
        if (!fso.pastaExiste(p) && !fso.criaPasta(p))
            return false;
    }
    const QString arquivos = pastaArquivos();
    if (!fso.pastaExiste(arquivos))
        return fso.criaPasta(arquivos) && (fso.pastaExiste(pastaDados()) || fso.criaPasta(pastaDados()));
    // copies without an index are what is left of a queue already sent
    if (!fso.arquivoExiste(indice()) && !esvazia())
        return false;
    return fso.pastaExiste(pastaDados()) || fso.criaPasta(pastaDados());
}

// Stops at the first file it cannot delete and leaves the rest; a false result makes the queueing
// fail.
bool FilaEnvio::esvazia() const
{
    const plataforma::FileService &fso = m_amb.fso;
    for (const QString &p : {pastaArquivos(), pastaDados()}) {
        for (const QString &nome : fso.listaArquivos(p)) {
            if (!fso.apagaArquivo(p + nome))
                return false;
        }
    }
    return true;
}

bool FilaEnvio::enfileiraUm(const classEnviar &enviar, const QString &titulo, const QString &tipo,
                            const QString &entrada, qint64 &maior)
{
    const plataforma::FileService &fso = m_amb.fso;
    if (!preparaPastas())
        return false;
    m_amb.erro.clear();

    const QString arquivos = pastaArquivos();
    // Each entry rescans files, so the highest number counts copies made earlier in this call as
    // well as copies another running copy made. Any name there that is no copy gets deleted.
    for (const QString &nome : fso.listaArquivos(arquivos)) {
        const qint64 numero = numeroCopia(nome);
        if (numero >= 0)
            maior = std::max(maior, numero);
        else if (!fso.apagaArquivo(arquivos + nome))
            return false;
    }
    // The next number is padded to at least three digits: after file007 comes "file008", and after
    // file999 comes "file1000".
    const QString copia = QStringLiteral("file%1").arg(maior + 1, 3, 10, QLatin1Char('0'));

    // The owner's current document is set before the copy, so after a failure it names the entry
    // that failed.
    m_amb.arquivo = entrada;
    if (!fso.copiaArquivo(entrada, arquivos + copia, true))
        return false;
    // Starts from the owner's data (folder, users, notice box) and adds the parameters and the two
    // texts as typed, untouched by campo and observacao. The sending mark and the failure note
    // start cleared.
    DadosEnvio dados = m_amb.dados;
    dados.parametros = {enviar.Parametro1(), enviar.Parametro2(), enviar.Parametro3(), enviar.Parametro4(),
                        enviar.Parametro5()};
    dados.descricao = enviar.Descricao();
    dados.observacao = enviar.Observacao();
    // enfileiradoEm keeps the record's reference date; MultiplosEnvios later validates the entry
    // against it.
    dados.enfileiradoEm = publicacao::textoData(enviar.DataReferencia());
    dados.enviando = false;
    dados.falha.clear();
    // The data file is written before the index line, so a line added here never lacks its data. A
    // failure at this point leaves an unlisted copy in files.
    if (!GravaDados(copia, dados))
        return false;

    QString tituloArquivo = plataforma::nomeArquivo(entrada);
    // With a title, the line's file name is the title, followed by "." and the type when a type is
    // given. Without a title, it is the entry's own file name.
    if (!titulo.isEmpty())
        tituloArquivo = tipo.isEmpty() ? titulo : titulo + QLatin1Char('.') + tipo;
    QString linha = linhaIndice(enviar, copia, tituloArquivo);
    // the sender may be rewriting the index right now (another running copy)
    return fso.comTrava(indice(), [&] {
        // An index left without its last line break (a write cut short) must not swallow this line.
        if (fso.arquivoExiste(indice())) {
            const QByteArray atual = fso.leBytes(indice());
            // The whole index is read only to check its last byte: when that byte is neither LF
            // nor CR, the new line is prefixed with CR LF.
            if (!atual.isEmpty() && !atual.endsWith('\n') && !atual.endsWith('\r'))
                linha.prepend(kCrLf);
        }
        // The line is appended after conversion with paraAnsi, the counterpart of the deAnsi that
        // every reader uses. The lock's answer becomes the queueing's answer.
        return fso.acrescentaBytes(indice(), plataforma::paraAnsi(linha));
    });
}

bool FilaEnvio::Enfileirar(const classEnviar &enviar, const QString &titulo, const QString &tipo,
                           const QStringList &lista)
{
    // An unvalidated record is refused before any file is touched.
    if (!enviar.Validado()) {
        m_amb.erro = kNaoValidado;
        m_amb.enfileirado = false;
        return false;
    }
    // Keeps any message that a step left in erro, and falls back to the generic one only when none
    // was set.
    const auto falha = [this] {
        if (m_amb.erro.isEmpty())
            m_amb.erro = kErroIndefinido;
        m_amb.enfileirado = false;
        return false;
    };
    m_amb.erro.clear();
    // Carried across all entries so that each copy gets a higher number than the ones before it.
    qint64 maior = 0;
    bool algum = false;
    // An exception from any step ends the loop as a failure; entries already queued stay in the
    // queue.
    try {
        for (const QString &entrada : lista) {
            if (entrada.isEmpty())
                continue;
            if (!enfileiraUm(enviar, titulo, tipo, entrada, maior))
                return falha();
            algum = true;
        }
    } catch (...) {
        return falha();
    }
    // a list without a single file queued nothing: no success to report
    if (!algum)
        return falha();
    m_amb.enfileirado = true;
    return true;
}

QList<QStringList> FilaEnvio::CarregaFila(bool &pErro, const std::function<bool()> &sincroniza,
                                          const portal::TabelasDiretorio &tabelas)
{
    const plataforma::FileService &fso = m_amb.fso;
    pErro = false;
    const auto falha = [&] {
        m_amb.erro = kProblemasFila;
        pErro = true;
        return QList<QStringList>();
    };
    try {
        // Missing folders are created, but a missing index is still a failure: here an empty queue
        // is reported as a problem, unlike in Entradas.
        for (const QString &p : {m_amb.pathUser, pasta()}) {
            if (!fso.pastaExiste(p))
                fso.criaPasta(p);
        }
        if (!fso.arquivoExiste(indice()))
            return falha();
        bool lido = false;
        const QByteArray bytes = fso.leBytes(indice(), &lido);
        if (!lido)
            return falha();
        const QStringList linhas = linhasDe(plataforma::deAnsi(bytes));

        QList<QStringList> tabela(linhas.size() + 1, QStringList(kCampos));
        // sincroniza runs only when there is at least one line, and the load fails if it is
        // missing or answers false. An index with no lines gives just the empty last row.
        if (!linhas.isEmpty() && !(sincroniza && sincroniza()))
            return falha();
        for (qsizetype n = 0; n < linhas.size(); ++n) {
            // a short or damaged line leaves its missing fields empty
            const QStringList partes = linhas.at(n).split(kSeparador);
            QStringList &linha = tabela[n];
            // Only field 0 is replaced, with rotulo's label. Fields 1 to 10 are kept, and any
            // field past the eleventh is dropped.
            linha[0] = rotulo(partes.value(0), tabelas.clientes);
            for (int f = 1; f < kCampos; ++f)
                linha[f] = partes.value(f);
        }
        return tabela;
    } catch (...) {
        return falha();
    }
}

// A missing index is an empty queue and gives true; only an index that exists but cannot be read
// gives false.
bool FilaEnvio::Entradas(QList<EntradaFila> &entradas) const
{
    entradas.clear();
    const plataforma::FileService &fso = m_amb.fso;
    if (!fso.arquivoExiste(indice()))
        return true;
    bool lido = false;
    const QByteArray bytes = fso.leBytes(indice(), &lido);
    if (!lido)
        return false;
    for (const QString &linha : linhasDe(plataforma::deAnsi(bytes))) {
        QStringList campos = linha.split(kSeparador);
        // resize pads short lines with empty fields and cuts long ones, so campos always has
        // kCampos entries.
        campos.resize(kCampos);
        EntradaFila entrada{campos};
        // Lines with an empty copy name, such as blank or damaged lines, are left out.
        if (!entrada.copia().isEmpty())
            entradas.append(entrada);
    }
    return true;
}

std::optional<DadosEnvio> FilaEnvio::LeDados(const QString &copia) const
{
    const QString caminho = arquivoDados(copia);
    if (caminho.isEmpty())
        return std::nullopt;
    bool lido = false;
    const QByteArray bytes = m_amb.fso.leBytes(caminho, &lido);
    return lido ? DadosEnvio::deJson(bytes) : std::nullopt;
}

bool FilaEnvio::GravaDados(const QString &copia, const DadosEnvio &dados) const
{
    const plataforma::FileService &fso = m_amb.fso;
    const QString caminho = arquivoDados(copia);
    if (caminho.isEmpty())
        return false;
    // The data folder is created on demand, so data can still be written after that folder was
    // removed.
    if (!fso.pastaExiste(pastaDados()) && !fso.criaPasta(pastaDados()))
        return false;
    return fso.gravaBytes(caminho, dados.json());
}

bool FilaEnvio::Retira(const QString &copia) const
{
    const plataforma::FileService &fso = m_amb.fso;
    // An empty name is refused outright; arquivoCopia would give no path for it either.
    if (copia.isEmpty())
        return false;
    // a line another running copy appends meanwhile must not be lost in the rewrite
    return fso.pastaExiste(pasta()) && fso.comTrava(indice(), [&] { return retiraTravado(copia); });
}

// Runs while Retira holds the index lock. Only the first line naming the copy is dropped. Every
// other line, blank ones and any later duplicate of the same copy included, keeps its exact bytes.
// The index is rewritten when some other line still names a copy, and deleted otherwise.
bool FilaEnvio::retiraTravado(const QString &copia) const
{
    const plataforma::FileService &fso = m_amb.fso;
    const bool temIndice = fso.arquivoExiste(indice());
    bool lido = false;
    const QByteArray bytes = temIndice ? fso.leBytes(indice(), &lido) : QByteArray();
    // an index that cannot be read may still hold the line: its copy stays
    if (temIndice && !lido)
        return false;
    // With no index at all, lido stays false, and only the copy and its data file are removed.
    if (lido) {
        QByteArray resto;
        bool achou = false;
        bool sobra = false;
        for (const LinhaBruta &l : linhasBrutas(bytes)) {
            const QString esta = copiaDaLinha(l.texto);
            if (!achou && esta == copia) {
                achou = true;
                continue;
            }
            resto += bytes.mid(l.inicio, l.fim - l.inicio);
            sobra = sobra || !esta.isEmpty();
        }
        if (achou) {
            if (sobra) {
                if (!fso.gravaBytes(indice(), resto))
                    return false;
            } else if (!fso.apagaArquivo(indice())) {
                // the last one out: an empty queue has no index (the next queueing clears what a
                // crash may have left in "files")
                return false;
            }
        }
    }
    // a damaged or hostile line leaves the queue, but nothing outside its folders is touched
    const QString arquivo = arquivoCopia(copia);
    // A name that is not plain still counts as removed: its line is gone and no file is touched.
    if (arquivo.isEmpty())
        return true;
    const QString dados = arquivoDados(copia);
    // The data file is deleted first; if that fails, the copy stays too and the result is false.
    if (fso.arquivoExiste(dados) && !fso.apagaArquivo(dados))
        return false;
    return !fso.arquivoExiste(arquivo) || fso.apagaArquivo(arquivo);
}

} // namespace transferencia
