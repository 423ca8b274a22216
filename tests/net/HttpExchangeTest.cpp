#include "net/CIPPort.h"
#include "net/NetworkWait.h"
#include "net/THTTP.h"

#include "support/ErrorText.h"
#include "support/NetworkWatchdog.h"
#include "support/PeerProcess.h"
#include "support/RecordedRequests.h"
#include "support/TempBase.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString Agent = QStringLiteral("Halvern's HTTP Component V1.0");

// Every event of a client, in order, as text.
struct EventLog
{
    QStringList events;
    QByteArray body;

    void attach(THTTP& http)
    {
        QObject::connect(&http, &THTTP::OnConnected,
            [this](int code, const QString& text) { events << QStringLiteral("connected %1 %2").arg(code).arg(text); });
        QObject::connect(&http, &THTTP::OnDisconnected, [this](int code, const QString& text) {
            events << QStringLiteral("disconnected %1 %2").arg(code).arg(text);
        });
        QObject::connect(&http, &THTTP::OnError,
            [this](int code, const QString& text) { events << QStringLiteral("error %1 %2").arg(code).arg(text); });
        QObject::connect(&http, &THTTP::OnHeader, [this](const QString& name, const QString& value) {
            events << QStringLiteral("header %1=%2").arg(name, value);
        });
        QObject::connect(&http, &THTTP::OnStartTransfer, [this] { events << QStringLiteral("start"); });
        QObject::connect(&http, &THTTP::OnTransfer, [this](qint64 count, const QByteArray& piece) {
            body += piece;
            if (count != body.size())
                events << QStringLiteral("bad count %1").arg(count);
        });
        QObject::connect(&http, &THTTP::OnEndTransfer, [this] { events << QStringLiteral("end"); });
    }
};

class HttpExchange : public ::testing::Test
{
protected:
    void SetUp() override { m_http.setWinsockLoaded(true); }

    QString recordDir(const QString& name = QStringLiteral("requests")) const { return m_base.file(name); }

    std::unique_ptr<PeerProcess> startPeer(std::initializer_list<const char*> options, const QString& dir = {})
    {
        QStringList args;
        for (const char* option : options)
            args << QString::fromLatin1(option);
        args.prepend(dir.isEmpty() ? recordDir() : dir);
        args.prepend(QStringLiteral("--record"));
        args << QStringLiteral("--lifetime") << QStringLiteral("90");
        auto peer = std::make_unique<PeerProcess>(QStringLiteral("http_peer.py"), args);
        EXPECT_TRUE(peer->started()) << peer->errors().toStdString();
        return peer;
    }

    QByteArrayList recorded(const QString& dir = {}) const
    {
        return recordedRequestBytes(dir.isEmpty() ? recordDir() : dir);
    }

    static QByteArray hostLine(quint16 port) { return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n"; }

    QString url(quint16 port, const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
    }

    // The message of the error the action raised, or "" when it succeeded.
    static QString run(THTTP& http, int action)
    {
        return errorText([&] { http.setAction(action); });
    }

    TempBase m_base;
    NetworkWatchdog m_watchdog{60000};
    THTTP m_http;
};

TEST_F(HttpExchange, GetSendsExactRequestLineAndHeaderOrder)
{
    auto peer = startPeer({});
    m_http.setURL(url(peer->port(), "/cgi-bin/list.cgi?cat=1&x=%41"));
    m_http.setUser(QStringLiteral("Aladdin"));
    m_http.setPassword(QStringLiteral("open sesame"));
    m_http.setPragma(QStringLiteral("no-cache"));
    m_http.setReferer(QStringLiteral("http://ref.example/"));
    m_http.setIfModifiedSince(QStringLiteral("Sat, 29 Oct 1994 19:43:31 GMT"));
    m_http.setFrom(QStringLiteral("author@example.com"));
    m_http.setAccept(QStringLiteral("*/*"));
    m_http.setOtherHeaders({QStringLiteral("X-First: 1"), QStringLiteral(".X-Dot: 2")});
    ASSERT_EQ(run(m_http, httpGet), QString());
    const QByteArrayList requests = recorded();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0],
        "GET /cgi-bin/list.cgi?cat=1&x=%41 HTTP/1.0\r\nHost: 127.0.0.1:" + QByteArray::number(peer->port())
            + "\r\n"
              "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"
              "Accept: */*\r\n"
              "From: author@example.com\r\n"
              "User-Agent: Halvern's HTTP Component V1.0\r\n"
              "If-Modified-Since: Sat, 29 Oct 1994 19:43:31 GMT\r\n"
              "Referer: http://ref.example/\r\n"
              "Pragma: no-cache\r\n"
              "X-First: 1\r\n"
              "..X-Dot: 2\r\n"
              "\r\n");
    EXPECT_EQ(m_http.StatusLine(), QStringLiteral("HTTP/1.0 200 OK"));

    // HEAD: the same request with its own method; empty headers are left out.
    m_http.setAction(httpResetHeaders);
    m_http.setURL(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m_http.URLPort(), 80);
    m_http.setURL(url(peer->port(), ""));
    ASSERT_EQ(run(m_http, httpHead), QString());
    ASSERT_EQ(recorded().size(), 2);
    EXPECT_EQ(
        recorded()[1], "HEAD / HTTP/1.0\r\n" + hostLine(peer->port()) + "User-Agent: " + Agent.toUtf8() + "\r\n\r\n");
}

TEST_F(HttpExchange, FormPostArrivesUnchanged)
{
    auto peer = startPeer({});
    const QByteArray form = "name=A&B=C%20D&notes=line one\r\nline two\r\n&empty=&last=x%";
    m_http.setURL(url(peer->port(), "/cgi-bin/submit.cgi"));
    m_http.setContentType(QStringLiteral("application/x-www-form-urlencoded"));
    m_http.setPostData(form);
    ASSERT_EQ(run(m_http, httpPost), QString());
    const QByteArrayList requests = recorded();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0],
        "POST /cgi-bin/submit.cgi HTTP/1.0\r\n" + hostLine(peer->port()) + "User-Agent: " + Agent.toUtf8()
            + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
            + QByteArray::number(form.size()) + "\r\n\r\n" + form);
}

TEST_F(HttpExchange, AttachedFileFollowsPostData)
{
    auto peer = startPeer({});
    QByteArray file;
    for (int i = 0; i < 10000; ++i)
        file += char(i * 7 % 256);
    m_base.write(QStringLiteral("files/upload.bin"), file);
    m_http.setURL(url(peer->port(), "/upload"));
    m_http.setPostData("a=1&file=");
    m_http.setAttachedFile(m_base.file(QStringLiteral("files/upload.bin")));
    ASSERT_EQ(run(m_http, httpPost), QString());
    const QByteArrayList requests = recorded();
    ASSERT_EQ(requests.size(), 1);
    const QByteArray expectedBody = "a=1&file=" + file;
    EXPECT_TRUE(requests[0].contains("\r\nContent-Length: " + QByteArray::number(expectedBody.size()) + "\r\n\r\n"));
    EXPECT_TRUE(requests[0].endsWith("\r\n\r\n" + expectedBody));

    // A file that cannot be opened fails before anything is sent.
    m_http.setAttachedFile(m_base.file(QStringLiteral("files/missing.bin")));
    EXPECT_EQ(run(m_http, httpPost), QStringLiteral("302: Can't open file for reading."));
    EXPECT_EQ(recorded().size(), 1);
}

struct StatusCase
{
    const char* path;
    const char* message;
    const char* statusLine;
    int status; // the result's httpStatus
};

TEST_F(HttpExchange, StatusDecidesTheOutcome)
{
    auto peer = startPeer(
        {"--route", "/found=302 Found", "--route", "/moved=302 Moved Temporarily", "--route", "/doc=302 Document Found",
            "--route", "/missing=404 Not Found", "--route", "/created=201 Created", "--silent", "/silent"});
    const StatusCase cases[] = {
        {"/ok?x=1", "", "HTTP/1.0 200 OK", 200},
        {"/created", "", "HTTP/1.0 201 Created", 201},
        {"/found", "151: 302 Found", "HTTP/1.0 302 Found", 302},
        {"/moved", "151: 302 Moved Temporarily", "HTTP/1.0 302 Moved Temporarily", 302},
        {"/doc", "151: 302 Document Found", "HTTP/1.0 302 Document Found", 302},
        {"/missing", "151: 404 Not Found", "HTTP/1.0 404 Not Found", 404},
        // A server that closes without answering has not taken the post.
        {"/silent", "151: The server closed the connection without an answer.", "", 0},
    };
    for (const StatusCase& c : cases) {
        m_http.setURL(url(peer->port(), c.path));
        m_http.setPostData("k=v");
        EXPECT_EQ(run(m_http, httpPost), QString::fromLatin1(c.message)) << c.path;
        EXPECT_EQ(m_http.StatusLine(), QString::fromLatin1(c.statusLine)) << c.path;
        EXPECT_EQ(m_http.result().httpStatus, c.status) << c.path;
        // Closing afterwards is harmless, and the next action starts cleanly.
        m_http.setAction(httpIdle);
    }
    EXPECT_EQ(recorded().size(), int(std::size(cases)));

    // The operation under setAction returns the same outcome without raising it.
    m_http.setURL(url(peer->port(), "/found"));
    const NetResult found = m_http.send("POST");
    EXPECT_EQ(found.message(), QStringLiteral("151: 302 Found"));
    EXPECT_EQ(found.httpStatus, 302);
    EXPECT_EQ(found.kind, NetResult::Kind::Http);
}

// A response the reader refuses ends the action with an HTTP error; the next one starts cleanly.
TEST_F(HttpExchange, RefusedResponseFails)
{
    auto peer = startPeer({"--extra-headers", "300"});
    m_http.setURL(url(peer->port(), "/many"));
    EXPECT_EQ(run(m_http, httpGet), QStringLiteral("151: Too many response headers"));
    auto plain = startPeer({}, recordDir(QStringLiteral("plain")));
    m_http.setURL(url(plain->port(), "/one"));
    EXPECT_EQ(run(m_http, httpGet), QString());
}

// Each failure says what kind of code it is; the message stays the one the user has always seen.
TEST_F(HttpExchange, ResultsCarryTheirKind)
{
    using Kind = NetResult::Kind;
    auto peer = startPeer({"--route", "/missing=404 Not Found"});
    const struct
    {
        const char* url;
        const char* file;
        Kind kind;
        const char* message;
    } cases[] = {
        {"/ok", "", Kind::Ok, ""},
        {"/missing", "", Kind::Http, "151: 404 Not Found"},
        {"/ok", "no such file", Kind::File, "302: Can't open file for reading."},
        {"http:///nohost", "", Kind::Client, "152: No server specified in URL."},
    };
    for (const auto& c : cases) {
        const QString address = QString::fromLatin1(c.url);
        m_http.setURL(address.startsWith(QLatin1Char('/')) ? url(peer->port(), c.url) : address);
        m_http.setAttachedFile(*c.file ? m_base.file(QString::fromLatin1(c.file)) : QString());
        const QString message = run(m_http, httpPost);
        EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.url;
        EXPECT_EQ(m_http.result().kind, c.kind) << c.url;
        if (c.kind != Kind::Ok) {
            EXPECT_EQ(m_http.result().message(), message) << c.url;
        }
    }
}

// The port's result codes sorted by what they are.
TEST(NetResult, PortCodesAreSortedByKind)
{
    using Kind = NetResult::Kind;
    const std::pair<int, Kind> cases[] = {{0, Kind::Ok}, {301, Kind::Cancelled}, {10061, Kind::Socket},
        {11001, Kind::Socket}, {104, Kind::Port}, {116, Kind::Port}, {5, Kind::System}};
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(CIPPort::result(code).kind, kind) << code;
    EXPECT_EQ(CIPPort::result(10061).message(), QStringLiteral("10061: [10061] Connection refused."));
    EXPECT_EQ(CIPPort::result(301).text, QStringLiteral("Interrupted"));
}

TEST_F(HttpExchange, EventsOfOneExchange)
{
    auto peer = startPeer({});
    EventLog log;
    log.attach(m_http);
    m_http.setURL(url(peer->port(), "/page"));
    ASSERT_EQ(run(m_http, httpGet), QString());
    const QByteArray body = "<html><body>200 OK</body></html>\r\n";
    EXPECT_EQ(log.events,
        (QStringList{QStringLiteral("connected 0 OK"), QStringLiteral("header Content-Type=text/html"),
            QStringLiteral("header Content-Length=%1").arg(body.size()), QStringLiteral("start"), QStringLiteral("end"),
            QStringLiteral("disconnected 0 OK")}));
    EXPECT_EQ(log.body, body);
}

TEST_F(HttpExchange, ClosedPortIsRefused)
{
    // A bound socket that does not listen: connecting to its port is refused for sure.
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);

    EventLog log;
    log.attach(m_http);
    m_http.setURL(url(ntohs(address.sin_port), "/"));
    EXPECT_EQ(run(m_http, httpGet), QStringLiteral("10061: [10061] Connection refused."));
    EXPECT_EQ(m_http.ErrorCode(), 10061);
    EXPECT_EQ(log.events, QStringList{QStringLiteral("connected 10061 [10061] Connection refused.")});
    ::close(holder);
}

TEST_F(HttpExchange, UnknownHost)
{
    m_http.setURL(QStringLiteral("http://submit.nowhere.invalid/cgi-bin/x.cgi"));
    EXPECT_EQ(run(m_http, httpPost), QStringLiteral("11001: [11001] Host not found."));
}

TEST_F(HttpExchange, ThroughProxy)
{
    auto peer = startPeer({});
    auto proxy = std::make_unique<PeerProcess>(QStringLiteral("http_proxy.py"),
        QStringList{QStringLiteral("--record"), recordDir(QStringLiteral("proxy")), QStringLiteral("--upstream"),
            QString::number(peer->port()), QStringLiteral("--lifetime"), QStringLiteral("90")});
    ASSERT_TRUE(proxy->started()) << proxy->errors().toStdString();
    m_http.setProxyServer(QStringLiteral("127.0.0.1"));
    m_http.setProxyPort(proxy->port());

    struct Case
    {
        const char* url;
        int action;
        QByteArray proxyLine;
        QByteArray serverLine;
    };
    // The proxy is asked for the absolute URL, its port only when it is not 80, and the request
    // names its host the same way; the URL's host is the proxy's business (these names are never looked up here), and
    // so is any scheme.
    const Case cases[] = {
        {"http://www.example.com:8080/cgi-bin/submit.cgi?a=1", httpPost,
            "POST http://www.example.com:8080/cgi-bin/submit.cgi?a=1 HTTP/1.0\r\nHost: www.example.com:8080\r\n",
            "POST /cgi-bin/submit.cgi?a=1 HTTP/1.0\r\n"},
        {"http://www.example.com/index.html", httpGet,
            "GET http://www.example.com/index.html HTTP/1.0\r\nHost: www.example.com\r\n",
            "GET /index.html HTTP/1.0\r\n"},
        {"ftp://files.example.com/pub", httpGet, "GET ftp://files.example.com/pub HTTP/1.0\r\n",
            "GET /pub HTTP/1.0\r\n"},
    };
    for (const Case& c : cases) {
        m_http.setURL(QString::fromLatin1(c.url));
        m_http.setPostData("x=1&y=2");
        EXPECT_EQ(run(m_http, c.action), QString()) << c.url;
    }
    const QByteArrayList atProxy = recorded(recordDir(QStringLiteral("proxy")));
    const QByteArrayList atServer = recorded();
    ASSERT_EQ(atProxy.size(), int(std::size(cases)));
    ASSERT_EQ(atServer.size(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(atProxy[i].startsWith(cases[i].proxyLine)) << atProxy[i].constData();
        EXPECT_TRUE(atServer[i].startsWith(cases[i].serverLine)) << atServer[i].constData();
    }
    EXPECT_TRUE(atServer[0].endsWith("\r\nContent-Length: 7\r\n\r\nx=1&y=2"));
}

// An answer that never comes: the wait ends with 301 when the client is set idle from an event
// handler, or when the window closes; it does not end by itself.
TEST_F(HttpExchange, IdleOrWindowCloseInterruptsAStalledAnswer)
{
    auto peer = startPeer({"--stall", "60"});
    const std::function<void(THTTP&)> triggers[] = {
        [](THTTP& http) { http.setAction(httpIdle); },
        [](THTTP&) { interruptNetworkWaits(); },
    };
    int expectedRequests = 0;
    for (const auto& trigger : triggers) {
        ++expectedRequests;
        EventLog log;
        log.attach(m_http);
        // Fires once the server holds the whole request, whatever the timing.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (recorded().size() == expectedRequests) {
                poll.stop();
                trigger(m_http);
            }
        });
        poll.start(10);
        m_http.setURL(url(peer->port(), "/slow"));
        m_http.setPostData("a=1");
        EXPECT_EQ(run(m_http, httpPost), QStringLiteral("301: Interrupted"));
        EXPECT_EQ(m_http.ErrorDescription(), QStringLiteral("Interrupted"));
        EXPECT_TRUE(log.events.contains(QStringLiteral("end")));
        EXPECT_EQ(log.events.last(), QStringLiteral("disconnected 0 OK"));
        QObject::disconnect(&m_http, nullptr, nullptr, nullptr);
    }
    // An interrupt outside a wait has no effect on the next one.
    interruptNetworkWaits();
    m_http.setAction(httpIdle);
    auto quick = startPeer({}, recordDir(QStringLiteral("quick")));
    m_http.setURL(url(quick->port(), "/"));
    EXPECT_EQ(run(m_http, httpGet), QString());
}

// An error raised by an event handler inside the wait comes out of setAction, and leaves no
// connection behind.
TEST_F(HttpExchange, HandlerErrorEndsTheAction)
{
    auto peer = startPeer({});
    m_http.setURL(url(peer->port(), "/"));
    auto connection = QObject::connect(
        &m_http, &THTTP::OnStartTransfer, [] { throw QuilletError(QStringLiteral("handler failed")); });
    EXPECT_EQ(run(m_http, httpGet), QStringLiteral("handler failed"));
    QObject::disconnect(connection);
    EXPECT_EQ(run(m_http, httpGet), QString());
}

// A second request from a handler while one runs is refused and leaves the running one alone.
TEST_F(HttpExchange, RequestInsideARequestIsRefused)
{
    auto peer = startPeer({});
    EventLog log;
    log.attach(m_http);
    QString nested;
    QObject::connect(&m_http, &THTTP::OnStartTransfer, [&] { nested = run(m_http, httpGet); });
    m_http.setURL(url(peer->port(), "/"));
    EXPECT_EQ(run(m_http, httpGet), QString());
    EXPECT_EQ(nested,
        QStringLiteral("104: Already connected. If you want to reconnect, close the current connection first."));
    EXPECT_EQ(log.body, QByteArray("<html><body>200 OK</body></html>\r\n"));
    EXPECT_EQ(m_http.ErrorCode(), 0);
    EXPECT_EQ(recorded().size(), 1);
}

// Text from properties cannot break out of its place in the request: no header or request line
// of its own can be smuggled in with CR or LF, and blanks in the path do not split the line.
TEST_F(HttpExchange, PropertyTextStaysInItsPlace)
{
    auto peer = startPeer({});
    m_http.setURL(url(peer->port(), "/a b?c=d e"));
    m_http.setContentType(QStringLiteral("text/plain\r\nX-Injected: 1"));
    m_http.setOtherHeaders({QStringLiteral("X-Note: one\ntwo")});
    m_http.setPostData("body");
    ASSERT_EQ(run(m_http, httpPost), QString());
    ASSERT_EQ(recorded().size(), 1);
    EXPECT_EQ(recorded()[0],
        "POST /a%20b?c=d%20e HTTP/1.0\r\n" + hostLine(peer->port()) + "User-Agent: " + Agent.toUtf8()
            + "\r\nX-Note: one two\r\nContent-Type: text/plain  X-Injected: 1\r\n"
              "Content-Length: 4\r\n\r\nbody");
}

} // namespace
