#include "CurlHttp.h"

#include "CurlTls.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <new>

namespace plataforma {

using Relogio = std::chrono::steady_clock;

// Where the body of one request goes, and what the transfer saw on the way.
struct Transferencia {
    std::function<bool(QByteArrayView)> recebe;   // false: stop the transfer
    qint64 limite = -1;                           // bytes accepted at most; -1 for no limit
    bool so2xx = false;                           // only a 2xx body goes to `recebe`
    CURL *easy = nullptr;
    qint64 recebidos = 0;
    bool excedeu = false;   // more than `limite`
    bool recusou = false;   // `recebe` said stop
    bool statusRuim = false;   // a body of a status other than 2xx, not taken
    QByteArray destino;        // the last redirect's target
    Relogio::time_point ultimoDado = Relogio::now();
};

namespace {

size_t recebeCorpo(char *dados, size_t tamanho, size_t quantidade, void *usuario)
{
    auto *t = static_cast<Transferencia *>(usuario);
    const size_t total = tamanho * quantidade;
    t->ultimoDado = Relogio::now();
    if (t->so2xx) {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) {
            t->statusRuim = true;
            return 0;
        }
    }
    if (t->limite >= 0 && t->recebidos + static_cast<qint64>(total) > t->limite) {
        t->excedeu = true;
        return 0;
    }
    try {
        if (!t->recebe(QByteArrayView(dados, static_cast<qsizetype>(total)))) {
            t->recusou = true;
            return 0;
        }
    } catch (const std::bad_alloc &) {
        t->excedeu = true;
        return 0;   // ends the transfer with what was read
    } catch (...) {
        t->recusou = true;   // nothing may unwind through libcurl
        return 0;
    }
    t->recebidos += static_cast<qint64>(total);
    return total;
}

size_t recebeCabecalho(char *dados, size_t tamanho, size_t quantidade, void *usuario)
{
    auto *t = static_cast<Transferencia *>(usuario);
    const size_t total = tamanho * quantidade;
    t->ultimoDado = Relogio::now();
    const QByteArray linha(dados, static_cast<qsizetype>(total));
    if (linha.toLower().startsWith("location:"))
        t->destino = linha.mid(9).trimmed();
    return total;
}

FalhaHttp::Tipo tipoDaFalha(CURLcode codigo)
{
    if (eFalhaTls(codigo))
        return FalhaHttp::Tipo::Seguranca;
    switch (codigo) {
    case CURLE_OK:
        return FalhaHttp::Tipo::Nenhuma;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return FalhaHttp::Tipo::Inalcancavel;
    case CURLE_OPERATION_TIMEDOUT:
        return FalhaHttp::Tipo::Tempo;
    case CURLE_UNSUPPORTED_PROTOCOL:   // also "HTTP/0.9", bytes that are not HTTP
    case CURLE_WEIRD_SERVER_REPLY:
        return FalhaHttp::Tipo::Invalida;
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_URL_MALFORMAT:
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
        return FalhaHttp::Tipo::Recusada;
    default:
        return FalhaHttp::Tipo::Interrompida;
    }
}

QString hostDe(const QByteArray &url)
{
    QByteArray resto = url;
    const qsizetype esquema = resto.indexOf("://");
    if (esquema >= 0)
        resto = resto.mid(esquema + 3);
    const qsizetype fim = resto.indexOf('/');
    return QString::fromLatin1(fim >= 0 ? resto.left(fim) : resto);
}

// A redirect target with a scheme of its own ("ftp:", "file:") other than http or https, or plain
// http from an https address.
bool esquemaAlheio(const QByteArray &destino, bool seguro)
{
    const qsizetype doisPontos = destino.indexOf(':');
    const qsizetype barra = destino.indexOf('/');
    if (doisPontos <= 0 || (barra >= 0 && barra < doisPontos))
        return false;   // relative
    const QByteArray esquema = destino.left(doisPontos).toLower();
    return esquema != "https" && (seguro || esquema != "http");
}

// Options every request carries: the agent, no proxy, no cache, no reuse, and the limits on
// where a reply may send us.
void preparaPedido(CURL *easy, const QByteArray &endereco, curl_slist *cabecalhos, const TemposHttp &tempos)
{
    curl_easy_setopt(easy, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vorlin Printer");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, cabecalhos);
    // Direct access: an empty proxy also stops libcurl from reading the *_proxy variables.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(tempos.conexaoMs));
    // A redirect may only lead to another web address, and only a few times: a portal reply must
    // not send us to a local file, an FTP server or round in circles.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // an https portal is never left for a plain one
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, endereco.startsWith("https:") ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(CurlHttp::kMaxRedirecionamentos));
}

} // namespace

CurlHttp::CurlHttp(TemposHttp tempos) : m_tempos(tempos), m_confianca(std::make_unique<ConfiancaTls>())
{
    m_iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

CurlHttp::~CurlHttp()
{
    if (m_iniciado)
        curl_global_cleanup();
}

void CurlHttp::defineTls(const OpcoesTls &opcoes)
{
    m_confianca = std::make_unique<ConfiancaTls>(opcoes);
}

QByteArray CurlHttp::escapaUrl(const QByteArray &url)
{
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray saida;
    saida.reserve(url.size());
    for (const char c : url) {
        const auto b = static_cast<unsigned char>(c);
        // a raw "#" in a value would end the query as a fragment
        if (b <= 0x20 || b >= 0x7F || b == '#') {
            saida.append('%');
            saida.append(kHex[b >> 4]);
            saida.append(kHex[b & 0x0F]);
        } else {
            saida.append(c);
        }
    }
    return saida;
}

QByteArray CurlHttp::get(const QByteArray &url)
{
    QByteArray corpo;
    Transferencia t;
    t.limite = m_limiteResposta;
    t.recebe = [&corpo](QByteArrayView pedaco) {
        corpo.append(pedaco);
        return true;
    };
    defineFalha(executa(url, t, m_tempos.totalMs));
    return corpo;
}

bool CurlHttp::baixa(const QByteArray &url, const Recebedor &recebe)
{
    Transferencia t;
    t.so2xx = true;
    t.recebe = recebe;
    defineFalha(executa(url, t, m_tempos.arquivoMs));
    return !ultimaFalha().falhou();
}

FalhaHttp CurlHttp::executa(const QByteArray &url, Transferencia &t, int prazoMs)
{
    FalhaHttp falha;
    falha.host = hostDe(url);
    falha.tipo = FalhaHttp::Tipo::Recusada;
    falha.detalhe = QStringLiteral("libcurl indisponível");
    if (!m_iniciado)
        return falha;
    CURL *easy = curl_easy_init();
    if (!easy)
        return falha;
    CURLM *multi = curl_multi_init();
    if (!multi) {
        curl_easy_cleanup(easy);
        return falha;
    }
    char erro[CURL_ERROR_SIZE] = {};

    const QByteArray endereco = escapaUrl(url);
    curl_slist *cabecalhos = nullptr;
    cabecalhos = curl_slist_append(cabecalhos, "Cache-Control: no-cache");
    cabecalhos = curl_slist_append(cabecalhos, "Pragma: no-cache");
    preparaPedido(easy, endereco, cabecalhos, m_tempos);
    t.easy = easy;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, recebeCorpo);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, recebeCabecalho);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, erro);
    m_confianca->aplica(easy);

    // Driven through the multi interface so a stalled reply and the overall deadline are noticed
    // to the millisecond rather than at libcurl's one-second speed checks.
    curl_multi_add_handle(multi, easy);
    const auto inicio = Relogio::now();
    const auto parado = std::chrono::milliseconds(m_tempos.paradoMs);
    const auto prazo = std::chrono::milliseconds(prazoMs);
    int ativos = 1;
    bool parou = false;
    bool esgotou = false;
    while (ativos > 0) {
        if (curl_multi_perform(multi, &ativos) != CURLM_OK)
            break;
        if (ativos == 0)
            break;
        const auto agora = Relogio::now();
        const auto semDados = agora - t.ultimoDado;
        const auto decorrido = agora - inicio;
        if (semDados >= parado) {
            parou = true;
            break;
        }
        // a reply trickled byte by byte never stalls, but it still ends here
        if (decorrido >= prazo) {
            esgotou = true;
            break;
        }
        cedeVez();
        const auto resta = std::min(parado - semDados, prazo - decorrido);
        const auto restaMs = std::chrono::duration_cast<std::chrono::milliseconds>(resta).count();
        // short waits when the caller wants its turns
        const int espera = static_cast<int>(std::clamp<long long>(restaMs, 1, temVez() ? 8 : 200));
        if (curl_multi_poll(multi, nullptr, 0, espera, nullptr) != CURLM_OK)
            break;
    }

    // The transfer's own result: a handle still active here was stalled or broken off.
    CURLcode resultado = CURLE_RECV_ERROR;
    bool terminou = false;
    int restantes = 0;
    while (CURLMsg *msg = curl_multi_info_read(multi, &restantes)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
            resultado = msg->data.result;
            terminou = true;
        }
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t anunciados = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &anunciados);
    falha.status = status;
    falha.recebidos = t.recebidos;
    falha.anunciados = anunciados;
    falha.detalhe = QString::fromLocal8Bit(erro);
    if (esgotou) {
        falha.tipo = FalhaHttp::Tipo::Tempo;
        falha.detalhe = QStringLiteral("prazo de %1 s esgotado").arg(prazoMs / 1000.0);
    } else if (parou || (!terminou && ativos > 0)) {
        falha.tipo = FalhaHttp::Tipo::Tempo;
        if (falha.detalhe.isEmpty())
            falha.detalhe = QStringLiteral("sem resposta do servidor");
    } else if (!terminou) {
        falha.tipo = FalhaHttp::Tipo::Interrompida;
    } else if (t.statusRuim) {
        falha.tipo = FalhaHttp::Tipo::Status;
        falha.detalhe = QStringLiteral("HTTP %1").arg(status);
    } else if (t.recusou) {
        falha.tipo = FalhaHttp::Tipo::Recusada;
        falha.detalhe = QStringLiteral("gravação local interrompida");
    } else if (t.excedeu) {
        falha.tipo = FalhaHttp::Tipo::Recusada;
        falha.detalhe = QStringLiteral("resposta maior que %1 bytes").arg(t.limite);
    } else if (resultado != CURLE_OK) {
        falha.tipo = tipoDaFalha(resultado);
        falha.motivoTls = motivoTls(easy, resultado, erro);
        // a redirect to a scheme we do not follow is our refusal, not the server's garbage
        if (resultado == CURLE_UNSUPPORTED_PROTOCOL && esquemaAlheio(t.destino, endereco.startsWith("https:")))
            falha.tipo = FalhaHttp::Tipo::Recusada;
        if (falha.detalhe.isEmpty())
            falha.detalhe = QString::fromLatin1(curl_easy_strerror(resultado));
    } else if (status < 200 || status > 299) {
        falha.tipo = FalhaHttp::Tipo::Status;
        falha.detalhe = QStringLiteral("HTTP %1").arg(status);
    } else if (anunciados >= 0 && anunciados != t.recebidos) {
        // libcurl notices a short body itself; this keeps a long one from passing too
        falha.tipo = FalhaHttp::Tipo::Interrompida;
        falha.detalhe = QStringLiteral("%1 de %2 bytes").arg(t.recebidos).arg(anunciados);
    } else {
        falha.tipo = FalhaHttp::Tipo::Nenhuma;
    }

    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(cabecalhos);
    return falha;
}

} // namespace plataforma
