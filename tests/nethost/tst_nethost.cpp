// The host over real TCP: the online window hosts a game on 127.0.0.1 and test
// clients speak the wire protocol byte for byte.
#include "common/gamestate.h"
#include "common/protocol.h"
#include "common/receivebuffer.h"
#include "game/Form1.h"
#include "game/Form7.h"
#include "game/answershape.h"
#include "lobby/centraldb.h"
#include "lobby/frmmulti.h"
#include "netgame/listensocket.h"
#include "netgame/servermodule.h"
#include "platform/wait.h"
#include "tests/db/privateserver.h"
#include "tests/netgame/netpeer.h"
#include "tests/support/admindb.h"
#include "tests/support/dialogrecorder.h"
#include "tests/support/freeport.h"
#include "tests/support/songfiles.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Fills n bytes with the pattern (i * 131 + seed) & 0xff, so the same n and seed always give the
// same bytes and received data can be compared byte for byte. For seed 7 the first bytes are 7,
// 138 and 13 (269 & 0xff). A different seed gives different content, so songs written by one test
// differ from another's.
QByteArray songBytes(qsizetype n, char seed) {
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 131 + seed) & 0xff);
    return b;
}

// Returns true only if the file opened and every byte was written. Hosting and
// busyPortLeavesNothingStarted ignore the result; the song tests check it with QVERIFY.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Lets the peer's bytes reach the host's kernel buffer while no event runs here.
void wachtenZonderEvents(int ms) {
    // A blocking sleep, not an event loop wait: Qt handles no socket notifications meanwhile, so
    // whatever a peer sends sits unread in the host's kernel buffer until the host's own code next
    // reads.
    QThread::msleep(ms);
}

// Gives an empty array when the file cannot be opened, so a missing server.mp3 makes the following
// QCOMPARE fail instead of stopping the test.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// As a login leaves them, so their controls take input.
frmmulti& loggedIn() {
    // Enables every tab of SSTab1, including the hosting and join tabs, so clicking cmdHost and
    // the other controls has an effect without going through a login.
    frmmulti& w = frmmulti::instance();
    for (int i = 0; i < w.SSTab1->count(); ++i)
        w.SSTab1->setTabEnabled(i, true);
    return w;
}

// Reads curPlayers of the active listing for this port on 127.0.0.1. The drop tests use it to
// follow the count the host writes to the central database; with the host alone it reads 1, and 3
// after two clients join.
int curPlayers(AdminDb& db, const QString& port) {
    return db
        .value(QStringLiteral("select curPlayers from vdrx_servers where IPaddress = "
                              "'127.0.0.1' and IPport = ? and active = '1'"),
               {port})
        .toInt();
}

// Counts active listings for this port: 1 while the game is offered, 0 once stopping, exiting or
// an ended game withdraws it.
int activeRows(AdminDb& db, const QString& port) {
    return db
        .value(QStringLiteral("select count(*) from vdrx_servers where IPaddress = '127.0.0.1' "
                              "and IPport = ? and active = '1'"),
               {port})
        .toInt();
}

// A hosted music game on a free port of 127.0.0.1.
class Hosting {
public:
    // Resets the global game state and all client slots, gives the host a name and country 21,
    // writes a six-song playlist into the temporary folder, fills the host form and clicks
    // cmdHost. The port comes from freePort, so tests do not collide. maxPlayers and tijd go into
    // the form's combo boxes; internet chooses optinternet and opens the central database first,
    // otherwise optlan is used.
    explicit Hosting(const QString& maxPlayers = QStringLiteral("4"),
                     const QString& tijd = QStringLiteral("20"), bool internet = false) {
        resetState();
        for (auto& slot : clientslots())
            slot = ClientSlot{};
        state().gebruikersnaam = QStringLiteral("host");
        state().eigenlandnummer = 21;
        state().landnaam = QStringLiteral("Belgium");
        // Only internet games are listed centrally; LAN games need no database, so most tests run
        // without one.
        if (internet) openCentral();
        QString m3u = QStringLiteral("#EXTM3U\r\n");
        // Six entries: with three, shortPlaylistIsRefused shows the host refusing the start with a
        // "too few" message.
        for (int n = 1; n <= 6; ++n) {
            const QString song = folder.file(QStringLiteral("song%1.mp3").arg(n));
            writeFile(song, songBytes(1000, char(n)));
            m3u += song + QStringLiteral("\r\n");
        }
        writeFile(folder.file(QStringLiteral("list.m3u")), m3u.toUtf8());
        frmmulti& w = loggedIn();
        port = QString::number(freePort());
        w.txtserverinfo->setText(QStringLiteral("test game"));
        w.txtserverip->setText(QStringLiteral("127.0.0.1"));
        w.txtserverport->setText(port);
        w.txtpad->setText(folder.file(QStringLiteral("list.m3u")));
        w.cmdservermaxplayers->setCurrentText(maxPlayers);
        w.cmbtijd->setCurrentText(tijd);
        (internet ? w.optinternet : w.optlan)->setChecked(true);
        // Drops dialogs raised before the start, so tests that expect h.dialogs.messages to be
        // empty see only what hosting itself showed.
        dialogs.clear();
        w.cmdHost->click();
    }
    // Peers are destroyed first so their sockets close while the windows still exist; then Form1
    // and frmmulti unload, and posting DeferredDelete runs pending deleteLater calls so no socket
    // or window of this test survives into the next.
    ~Hosting() {
        peers.clear();
        Form1::unload();
        frmmulti::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A client that connected and got its greeting.
    Peer* join(const QByteArray& naam = {}, int land = 20) {
        peers.push_back(std::make_unique<Peer>());
        Peer* p = peers.back().get();
        if (!p->connectTo(port.toUShort())) return nullptr;
        if (!p->waitFor("vxsestareinde")) return nullptr;
        if (!naam.isEmpty()) {
            // The count is taken before sending, so the wait checks for a new registration rather
            // than for any name at all.
            const qint16 before = registered();
            p->send("vxcluser|" + naam + "|" + QByteArray::number(land) + "|vxclusereinde");
            if (!waitUntil([&] { return registered() > before; })) return nullptr;
            // Every client has the announcement before the test goes on.
            for (const auto& peer : peers) {
                if (!peer->waitFor("vxseregi|" + naam + "|")) return nullptr;
            }
        }
        return p;
    }
    // Counts named players in slots 1 to 4; slot 0 is the host and is left out, so the result runs
    // from 0 to 4.
    static qint16 registered() {
        qint16 n = 0;
        for (int i = 1; i <= 4; ++i)
            n += !state().spelers[i].naam.isEmpty();
        return n;
    }
    // The host's chat box split into lines, with empty lines dropped, so tests can count or
    // compare whole messages.
    QStringList chat() const {
        return Form1::instance().txtchat2->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    }

    // The program folder for this game: the songs, list.m3u and the staged server.mp3 all live
    // here and go when the Hosting ends.
    TempProgramFolder folder;
    DialogRecorder dialogs;
    QString port;
    // Owns every peer joined through join, in join order; the announcement wait walks this list.
    std::vector<std::unique_ptr<Peer>> peers;
};

} // namespace

// Each private slot runs as one test against the real listener on 127.0.0.1. The game state,
// client slots and windows are global, so each test starts with resetState and, through Hosting or
// by hand, unloads the windows when done.
class TestNetHost : public QObject {
    Q_OBJECT

private slots:
    void acceptGreetsAndAnnounces() {
        Hosting h;
        // The listener reports state 2 once hosting started; the failed starts below expect 0.
        QCOMPARE(serverState(0), 2);
        Peer* a = h.join();
        QVERIFY(a);
        // The greeting's 20 and 21 match the tijd Hosting chose and the host's eigenlandnummer;
        // nothing is sent before it.
        QCOMPARE(a->received, QByteArray("vxsestar|20|21|vxsestareinde"));
        QCOMPARE(state().aantalclients, qint16(1));
        QCOMPARE(Form1::instance().txtaantalclients->text(), QStringLiteral("1"));
        a->received.clear();
        a->send("vxcluser|anna|20|vxclusereinde");
        QVERIFY(a->waitFor("vxseregieinde"));
        // The announcement carries the name, the slot the host gave (1 for the first client) and
        // the country the client sent.
        QCOMPARE(a->received, QByteArray("vxseregi|anna|1|20|vxseregieinde"));
        QCOMPARE(state().spelers[1].naam, QStringLiteral("anna"));
        QVERIFY(!Form1::instance().Imaget[1]->pixmap().isNull());

        Peer* b = h.join();
        QVERIFY(b);
        a->received.clear();
        b->received.clear();
        b->send("vxcluser|bob|3|vxclusereinde");
        QVERIFY(a->waitFor("vxseregieinde"));
        QVERIFY(b->waitFor("vxseregieinde"));
        // bob takes slot 2 with his country 3, and both clients get the same announcement line.
        QCOMPARE(a->received, QByteArray("vxseregi|bob|2|3|vxseregieinde"));
        QCOMPARE(b->received, a->received);
    }

    void playerLimitRefusesWithoutMessage() {
        // With a limit of two, the third connection is closed at once with no bytes sent and the
        // client count stays at 2.
        Hosting h(QStringLiteral("2"));
        QVERIFY(h.join());
        QVERIFY(h.join());
        Peer third;
        third.connectTo(h.port.toUShort());
        QVERIFY(third.waitDisconnected());
        QVERIFY(third.received.isEmpty());
        QCOMPARE(state().aantalclients, qint16(2));
    }

    void choicesCarryEachClientsSlot() {
        Hosting h;
        Peer* a = h.join("anna");
        Peer* b = h.join("bob");
        QVERIFY(a && b);
        a->received.clear();
        b->received.clear();
        GameState& st = state();
        for (int c = 1; c <= 4; ++c)
            st.keuzes[c] = QStringLiteral("title %1").arg(c);
        // vraagnummer 4 goes out as 5 in the choices message, before the client's own slot number:
        // 1 for anna, 2 for bob.
        st.vraagnummer = 4;
        assignslotsandsendchoices();
        QVERIFY(a->waitFor("vxsekeuzeinde") && b->waitFor("vxsekeuzeinde"));
        QCOMPARE(a->received,
                 QByteArray("vxsekeuz|title 1|title 2|title 3|title 4|5|1|vxsekeuzeinde"));
        QCOMPARE(b->received,
                 QByteArray("vxsekeuz|title 1|title 2|title 3|title 4|5|2|vxsekeuzeinde"));
        // Slots with a client are marked in game with "1"; slot 3 had no client and keeps "0".
        QCOMPARE(clientslots()[1].ingame, QStringLiteral("1"));
        QCOMPARE(clientslots()[3].ingame, QStringLiteral("0"));
    }

    void excerptIsSentByteForByteWithNothingBetween() {
        Hosting h;
        Peer* a = h.join("anna");
        Peer* b = h.join("bob");
        QVERIFY(a && b);
        // The excerpt is 550000 bytes, so the 700000-byte song is cut.
        QCOMPARE(state().fragmentgrootte, 550000.0);
        QByteArray song = songBytes(700000, 7);
        // The planted strings are the 22-byte close tag and the 13-byte end of an answer message,
        // both inside the excerpt; the exact comparison below shows the host sends them as plain
        // song data.
        song.replace(100, 22, "vxseclos|vxsecloseinde");
        song.replace(300000, 13, "vxseantweinde");
        const QString path = h.folder.file(QStringLiteral("long.mp3"));
        QVERIFY(writeFile(path, song));
        QVERIFY(stageserversong(path));
        const QByteArray excerpt = song.left(550000);
        // stageserversong writes only the first fragmentgrootte bytes to server.mp3.
        QCOMPARE(readFile(h.folder.file(QStringLiteral("server.mp3"))), excerpt);

        assignslotsandsendchoices();
        QVERIFY(a->waitFor("vxsekeuzeinde"));
        a->received.clear();
        // A chat line that reaches the host while it sends the excerpt goes out after it.
        // Written to the kernel without letting events run: the host reads it inside
        // sendsongtoclients, after its write to client 1.
        b->socket().write("vxclchat|<bob> hi|vxclchateinde");
        // flush pushes the line into the kernel now; without it the write would wait for the event
        // loop the test does not run.
        b->socket().flush();
        wachtenZonderEvents(20);
        sendsongtoclients();
        waitforsendcomplete();
        // The excerpt is framed by the open and close messages with no other bytes between them.
        const QByteArray expected = "vxseopen|vxseopeneinde" + excerpt + "vxseclos|vxsecloseinde";
        // Ten bytes beyond the expected frame, so at least part of the chat echo has come.
        QVERIFY(a->waitBytes(expected.size() + 10));
        QVERIFY(a->waitFor("vxsechateinde"));
        QVERIFY(a->received.startsWith(expected));
        QCOMPARE(a->received.mid(expected.size()), QByteArray("vxsechat|<bob> hi|vxsechateinde"));
        // Every slot, with or without a client, is marked as sent once the send is complete.
        for (int i = 1; i <= 4; ++i)
            QVERIFY(clientslots()[i].verzonden);
    }

    void shortSongIsSentWhole() {
        // tijd 10 instead of 20 here; the 1234-byte song is below the excerpt size and is staged
        // whole.
        Hosting h(QStringLiteral("4"), QStringLiteral("10"));
        Peer* a = h.join("anna");
        QVERIFY(a);
        const QByteArray song = songBytes(1234, 3);
        const QString path = h.folder.file(QStringLiteral("short.mp3"));
        QVERIFY(writeFile(path, song));
        QVERIFY(stageserversong(path));
        QCOMPARE(readFile(h.folder.file(QStringLiteral("server.mp3"))), song);
        // A missing file is refused with false.
        QVERIFY(!stageserversong(h.folder.file(QStringLiteral("missing.mp3"))));
        assignslotsandsendchoices();
        QVERIFY(a->waitFor("vxsekeuzeinde"));
        a->received.clear();
        sendsongtoclients();
        waitforsendcomplete();
        const QByteArray expected = "vxseopen|vxseopeneinde" + song + "vxseclos|vxsecloseinde";
        QVERIFY(a->waitBytes(expected.size()));
        // Nothing but the framed song reaches the client.
        QCOMPARE(a->received, expected);
    }

    // A song as players have it: an ID3v2 tag with a cover picture larger than the
    // excerpt at its start. The excerpt is the first bytes after the tag, which are
    // the bytes of the same song encoded without it.
    void taggedSongIsStagedFromItsAudio() {
        // makeSongs needs external encoders; without them the test is skipped, not failed.
        if (!canMakeSongs()) QSKIP("sox and lame are needed for the songs");
        Hosting h(QStringLiteral("4"), QStringLiteral("10"));
        QTemporaryDir taggedDir;
        QTemporaryDir bareDir;
        const TestSongs tagged = makeSongs(taggedDir.path(), 1, 25, {{128, 750000}});
        const TestSongs bare = makeSongs(bareDir.path(), 1, 25, {{128, 0}});
        QVERIFY(!tagged.paths.isEmpty() && !bare.paths.isEmpty());
        const QByteArray audio = readFile(bare.paths.first());
        // The bare encoding must be longer than the 300000 bytes compared, or the comparison would
        // pass on a shorter file.
        QVERIFY(audio.size() > 300000);
        QVERIFY(stageserversong(tagged.paths.first()));
        QCOMPARE(readFile(h.folder.file(QStringLiteral("server.mp3"))), audio.left(300000));
    }

    void answerRowsStopAndKick() {
        Hosting h;
        Peer* a = h.join("anna");
        QVERIFY(a);
        assignslotsandsendchoices();
        QVERIFY(a->waitFor("vxsekeuzeinde"));
        a->received.clear();
        GameState& st = state();
        st.juistekeuze = 3;
        st.spelers[0].totaalscore = 12;
        st.spelers[0].antwoord = 3;
        st.spelers[0].antwoordtijd = 12;
        // One row per slot, the host first: the host, anna and three empty slots with a blank name
        // and country 0, each ending in the same juistekeuze 3; the message ends with an empty
        // field.
        sendanswerstoclients();
        QVERIFY(a->waitFor("vxseantweinde"));
        QCOMPARE(a->received, QByteArray("vxseantw|3_12_0_12_host_3_21|0_0_0_0_anna_3_20|"
                                         "0_0_0_0__3_0|0_0_0_0__3_0|0_0_0_0__3_0||vxseantweinde"));
        // The host's own score label follows its total.
        QCOMPARE(Form1::instance().score[0]->text(), QStringLiteral("12"));

        a->received.clear();
        sendstoptoclients();
        QVERIFY(a->waitFor("vxsestopeinde"));
        QCOMPARE(a->received, QByteArray("vxsestop||vxsestopeinde"));
        // The stop message leaves the connection open.
        QCOMPARE(serverState(1), sckConnected);

        a->received.clear();
        kickclient(1);
        QVERIFY(a->waitDisconnected());
        // A kick sends its message and then closes the connection.
        QCOMPARE(a->received, QByteArray("vxsekik1|vxsekik1einde"));
        QVERIFY(!serverLive(1));
        // The timer tick frees the kicked slot: the count drops to 0, the name is hidden and
        // cleared.
        tmraantalplayersbegin_Timer();
        QCOMPARE(st.aantalclients, qint16(0));
        QVERIFY(Form1::instance().naam[1]->isHidden());
        QVERIFY(st.spelers[1].naam.isEmpty());
    }

    void clientAnswerIsScored() {
        Hosting h;
        Peer* a = h.join("anna");
        QVERIFY(a);
        GameState& st = state();
        st.juistekeuze = 2;
        st.aantalantwoorden = 1;
        st.spelers[1].totaalscore = 5;
        Form1::instance().txtklok->setText(QStringLiteral("13"));
        // A right answer adds its time: 5 plus 7 gives 12. The clock set to 13 reads 0 once the
        // answer is in.
        a->send("vxclantw|2|7|vxclantweinde");
        QVERIFY(waitUntil([&] { return st.aantalclientantwoorden == 1; }));
        QCOMPARE(st.spelers[1].antwoord, qint16(2));
        QCOMPARE(st.spelers[1].antwoordtijd, qint16(7));
        QCOMPARE(st.spelers[1].totaalscore, qint16(12));
        QCOMPARE(Form1::instance().txtklok->text(), QStringLiteral("0"));
        // Answers with a non-number, from a player who has not answered yet, are
        // dropped; the player's next answer is the one that counts.
        Peer* b = h.join("bob");
        QVERIFY(b);
        b->send("vxclantw|x|7|vxclantweinde");
        b->send("vxclantw|2|x|vxclantweinde");
        b->send("vxclantw|3|4|vxclantweinde");
        // Two counted answers in all: anna's and bob's last one; the two malformed ones did not
        // count.
        QVERIFY(waitUntil([&] { return st.aantalclientantwoorden == 2; }));
        QCOMPARE(st.spelers[2].antwoord, qint16(3));
        QCOMPARE(st.spelers[2].antwoordtijd, qint16(4));
    }

    // A client's answer counts once per round, must be 1 to 4, earns at most the
    // question's seconds, and a total stops at the 16-bit limit.
    void forgedAnswersCannotInflateScores() {
        // No Hosting here: registeranswer works on the global state alone, which is reset again at
        // the end.
        resetState();
        GameState& st = state();
        st.vraagtijdtekst = "20";
        st.juistekeuze = 2;
        st.spelers[1].totaalscore = 32760;

        registeranswer("2", "15", 1);
        // 32760 plus 15 would be 32775; the total stops at 32767.
        QCOMPARE(st.spelers[1].totaalscore, qint16(32767));
        registeranswer("2", "15", 1);
        // A second answer from slot 1 in the same round leaves the count at 1.
        QCOMPARE(st.aantalclientantwoorden, qint16(1));

        registeranswer("2", "32767", 2);
        // A time of 32767 is cut to the question's 20 seconds, so the score grows by 20 only.
        QCOMPARE(st.spelers[2].antwoordtijd, qint16(20));
        QCOMPARE(st.spelers[2].totaalscore, qint16(20));

        registeranswer("7", "5", 3);
        registeranswer("x", "5", 3);
        // Choices 7 and x are both outside 1 to 4 and are dropped: no answer recorded and the
        // count stays 2.
        QCOMPARE(st.spelers[3].antwoord, qint16(0));
        QCOMPARE(st.aantalclientantwoorden, qint16(2));
        resetState();
    }

    void unusableClientDataWarnsEveryone() {
        Hosting h;
        Peer* a = h.join("anna");
        Peer* b = h.join("bob");
        QVERIFY(a && b);
        a->received.clear();
        b->received.clear();
        // An unknown tag is data the host cannot use.
        a->send("vxclzzzz|junk|vxclzzzzeinde");
        const QByteArray line =
            "vxsechat|" + ReceiveBuffer::kHostWarning.toLatin1() + "|vxsechateinde";
        QVERIFY(b->waitUntilCount(line, 2));
        // Each client gets the host warning twice and nothing else, and the host's chat shows it
        // twice.
        QCOMPARE(b->received, line + line);
        QVERIFY(a->waitFor(line + line));
        QCOMPARE(h.chat().count(ReceiveBuffer::kHostWarning), 2);
    }

    void chatIsEchoedEscapedAndShownPlain() {
        Hosting h;
        Peer* a = h.join("anna");
        QVERIFY(a);
        a->received.clear();
        a->send("vxclchat|<anna> it's <b>a\\b</b>|vxclchateinde");
        QVERIFY(a->waitFor("vxsechateinde"));
        // An apostrophe goes out as \' and a backslash is doubled; the angle-bracket text is
        // passed on unchanged.
        QCOMPARE(a->received, QByteArray("vxsechat|<anna> it\\'s <b>a\\\\b</b>|vxsechateinde"));
        // The host shows the line as sent, unescaped and not as markup.
        QCOMPARE(h.chat(), QStringList{QStringLiteral("<anna> it's <b>a\\b</b>")});
    }

    void hostilePeersAreCutResetAndClosed() {
        Hosting h;
        Peer* a = h.join("anna");
        Peer* b = h.join();
        Peer* c = h.join("carl");
        QVERIFY(a && b && c);
        // A name of 32700 characters and a chat line of 2 MB without blanks.
        b->send("vxcluser|" + QByteArray(32700, 'n') + "|20|vxclusereinde");
        QVERIFY(waitUntil([] { return !state().spelers[2].naam.isEmpty(); }));
        // The name is kept at its first kMaxPeerName characters.
        QCOMPARE(state().spelers[2].naam, QString(wire::kMaxPeerName, u'n'));
        a->received.clear();
        QElapsedTimer clock;
        clock.start();
        b->send("vxclchat|<b> " + QByteArray(2000000, 'w') + "|vxclchateinde");
        QVERIFY(a->waitFor("vxsechateinde"));
        // The 2 MB line must be read, cut and echoed within five seconds.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        qInfo("a 2 MB chat line sent, cut and echoed in %lld ms", clock.elapsed());
        QCOMPARE(h.chat().last().size(), wire::kMaxPeerLine);
        // 9 is the length of "vxsechat|" and 14 of "|vxsechateinde", so only kMaxPeerLine
        // characters of the line go out.
        QCOMPARE(a->received.size(), 9 + wire::kMaxPeerLine + 14);
        // A typed trivia answer that is no answer goes on as a chat line cut the same way.
        a->received.clear();
        b->send("vxcltriv|" + QByteArray(100000, 'w') + "|5|vxcltriveinde");
        QVERIFY(a->waitFor("vxsechateinde"));
        QCOMPARE(h.chat().last().size(), wire::kMaxPeerLine);
        QCOMPARE(a->received.size(), 9 + wire::kMaxPeerLine + 14);
        // Tables stay whole: every client can read them.
        assignslotsandsendchoices();
        a->received.clear();
        sendanswerstoclients();
        QVERIFY(a->waitFor("vxseantweinde"));
        // The round results still parse with the longest name kept whole.
        const auto rows = wire::parseRoundResults(a->received);
        QVERIFY(rows);
        QCOMPARE((*rows)[2].naam.size(), wire::kMaxPeerName);

        // A client that resets in the middle of a message is reported; one that
        // closes normally is not.
        b->send("vxclchat|<b> half a li");
        // The reset cuts the half-sent message off and is reported in the chat as player 2
        // disconnecting.
        b->reset();
        QVERIFY(waitUntil(
            [&] { return h.chat().contains(QStringLiteral("[system] player2 disconnected")); }));
        a->close();
        // A normal close frees the slot without a chat report.
        QVERIFY(waitUntil([] { return !serverLive(1); }));
        QVERIFY(!h.chat().contains(QStringLiteral("[system] player1 disconnected")));

        // A kicked client that stops reading is cut off after a short wait.
        c->socket().setReadBufferSize(1);
        // With a one-byte read buffer and no readyRead handler, client c reads nothing, so the 16
        // MB excerpt fills the buffers and the host's write blocks.
        QObject::disconnect(&c->socket(), &QTcpSocket::readyRead, nullptr, nullptr);
        QVERIFY(writeFile(h.folder.file(QStringLiteral("server.mp3")), songBytes(16 << 20, 1)));
        assignslotsandsendchoices();
        sendsongtoclients();
        kickclient(3);
        // The kick leaves the socket closing while data is still queued; within eight seconds it
        // is closed anyway.
        QCOMPARE(serverState(3), sckClosing);
        QVERIFY(waitUntil([] { return serverState(3) == sckClosed; }, 8000));
    }

    void aGoneConnectionIsFreedBeforeTheNextIsCounted() {
        Hosting h;
        Peer* x = h.join();
        QVERIFY(x);
        QCOMPARE(state().aantalclients, qint16(1));
        // The reset and the next connection reach the host while it is busy; it
        // takes the connection request first.
        x->reset();
        QTcpSocket y;
        y.connectToHost(QHostAddress::LocalHost, h.port.toUShort());
        // The reset and the new connection both wait unhandled during the blocking sleep.
        wachtenZonderEvents(200);
        QVERIFY(frmmulti::instance().server0->waitForNewConnection(2000));
        QCOMPARE(state().aantalclients, qint16(1));
        // The newcomer reuses socket 1 freed by the reset, slot 2 stays unused and the count stays
        // 1.
        QCOMPARE(serverState(1), sckConnected);
        QCOMPARE(clientslots()[1].slotsocket, QStringLiteral("1"));
        QVERIFY(!serverLive(2));
    }

    void databaseOutageLeavesTheGameGoing() {
        VDX_REQUIRE_CENTRAL_DB();
        PrivateServer db;
        QVERIFY2(db.start(), qPrintable(db.error()));
        // A statement waits at most the connect time-out for a session and the read
        // time-out for its answer; room for a loaded machine, short of another wait.
        constexpr int kConnectS = 5, kReadS = 10;
        // (5 + 10) * 1000 + 2000 gives 17000 ms as the limit for one statement.
        constexpr qint64 kStatementMs = (kConnectS + kReadS) * 1000 + 2000;
        // The same read time-out is passed twice; the statement limit above is built from it.
        gMyConn().setTimeouts(kConnectS, kReadS, kReadS);
        {
            // The private server is used only inside this block; leaving it ends the game before
            // the server goes.
            const UsePrivateServer use(db);
            Hosting h(QStringLiteral("4"), QStringLiteral("20"), true);
            QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.texts().join(u'\n')));
            Peer* a = h.join("anna");
            QVERIFY(a);
            // The server stops answering: the next join waits at most the time-outs,
            // is told the error and still gets its greeting.
            db.freeze();
            QElapsedTimer clock;
            clock.start();
            Peer* b = h.join();
            QVERIFY(b);
            // The wait allows 60 seconds so a hang shows as a time over kStatementMs rather than
            // as a missing message.
            QVERIFY(waitUntil([&] { return !h.dialogs.messages.isEmpty(); }, 60000));
            qInfo("a join with the server frozen: told after %lld ms", clock.elapsed());
            QVERIFY2(clock.elapsed() < kStatementMs, qPrintable(QString::number(clock.elapsed())));
            // The game state is checked only after thawing, so the round below does not wait on
            // the database.
            db.thaw();
            // The game goes on for both.
            assignslotsandsendchoices();
            QVERIFY(a->waitFor("vxsekeuzeinde"));
            QVERIFY(b->waitFor("vxsekeuzeinde"));
            QCOMPARE(state().aantalclients, qint16(2));
        }
    }

    void stalledSendCountsAsDropped() {
        Hosting h;
        Peer* a = h.join("anna");
        Peer* b = h.join("bob");
        QVERIFY(a && b);
        // The client stops reading: its buffers fill and the host's send stalls.
        a->socket().setReadBufferSize(1);
        QObject::disconnect(&a->socket(), &QTcpSocket::readyRead, nullptr, nullptr);
        assignslotsandsendchoices();
        // 48 MB written after the choices, as the excerpt to send.
        QVERIFY(writeFile(h.folder.file(QStringLiteral("server.mp3")), songBytes(48 << 20, 1)));
        sendsongtoclients();
        QElapsedTimer clock;
        clock.start();
        waitforsendcomplete();
        // The send waits about kSendStallMs for the stalled client before giving up, and ends well
        // before three times that.
        QVERIFY(clock.elapsed() >= kSendStallMs - 500);
        QVERIFY(clock.elapsed() < 3 * kSendStallMs);
        QVERIFY(!serverLive(1));
        // The dropped client counts as sent, so the round does not wait on it.
        QVERIFY(clientslots()[1].verzonden);
        QVERIFY(h.chat().contains(QStringLiteral("[system] player1 disconnected")));
        syncplayercount();
        // syncplayercount takes the dropped client out of the count.
        QCOMPARE(state().aantalclients, qint16(1));
        // The other client got its whole excerpt and plays on.
        QVERIFY(b->waitFor("vxsecloseinde", 20000));
        b->received.clear();
        assignslotsandsendchoices();
        QVERIFY(b->waitFor("vxsekeuzeinde"));
    }

    void slowSendIsCappedInAll() {
        Hosting h;
        Peer* a = h.join("anna");
        QVERIFY(a);
        // The client reads a little now and then: the send never stalls, never ends.
        constexpr qint64 kBite = 256 * 1024;
        a->socket().setReadBufferSize(kBite);
        QObject::disconnect(&a->socket(), &QTcpSocket::readyRead, nullptr, nullptr);
        qint64 gelezen = 0;
        QTimer lezer;
        QObject::connect(&lezer, &QTimer::timeout,
                         [&] { gelezen += a->socket().read(kBite).size(); });
        assignslotsandsendchoices();
        QVERIFY(writeFile(h.folder.file(QStringLiteral("server.mp3")), songBytes(96 << 20, 1)));
        sendsongtoclients();
        lezer.start(300);
        QElapsedTimer clock;
        clock.start();
        // The 3000 ms cap ends the send even though it never stalled.
        waitforsendcomplete(3000);
        lezer.stop();
        QVERIFY(clock.elapsed() >= 2500);
        // Ending between 2500 ms and kSendStallMs shows the overall cap ended the send, not the
        // stall wait.
        QVERIFY(clock.elapsed() < kSendStallMs);
        // More than one bite was read, so the client was really reading during the send.
        QVERIFY(gelezen > kBite);
        // The client that could not finish in time is dropped and counted as sent.
        QVERIFY(!serverLive(1));
        QVERIFY(clientslots()[1].verzonden);
    }

    void busyPortLeavesNothingStarted() {
        TempProgramFolder folder;
        DialogRecorder dialogs;
        resetState();
        QTcpServer busy;
        // Port 0 lets the system pick a free port, which this QTcpServer then holds, so hosting on
        // it must fail.
        QVERIFY(busy.listen(QHostAddress::Any, 0));
        QString m3u = QStringLiteral("#EXTM3U\r\n");
        for (int n = 1; n <= 6; ++n) {
            const QString song = folder.file(QStringLiteral("s%1.mp3").arg(n));
            writeFile(song, "x");
            m3u += song + QStringLiteral("\r\n");
        }
        writeFile(folder.file(QStringLiteral("l.m3u")), m3u.toUtf8());
        frmmulti& w = loggedIn();
        w.txtserverinfo->setText(QStringLiteral("game"));
        w.txtserverip->setText(QStringLiteral("127.0.0.1"));
        w.txtserverport->setText(QString::number(busy.serverPort()));
        w.txtpad->setText(folder.file(QStringLiteral("l.m3u")));
        w.optlan->setChecked(true);
        dialogs.clear();
        w.cmdHost->click();
        // The one message names the port that could not be used.
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().text.contains(QString::number(busy.serverPort())));
        QCOMPARE(state().isserver, qint16(0));
        QVERIFY(!Form1::exists());
        QVERIFY(w.SSTab1->isTabEnabled(kTabJoin));
        QVERIFY(w.cmdHost->isEnabled());
        // Nothing was started: no game window, the host is no server, and the join tab and host
        // button are usable again.
        QCOMPARE(serverState(0), 0);
        frmmulti::unload();
    }

    void shortPlaylistIsRefused() {
        TempProgramFolder folder;
        DialogRecorder dialogs;
        resetState();
        QString m3u = QStringLiteral("#EXTM3U\r\n");
        // Only three entries, and the song files are never created.
        for (int n = 1; n <= 3; ++n)
            m3u += folder.file(QStringLiteral("s%1.mp3").arg(n)) + QStringLiteral("\r\n");
        writeFile(folder.file(QStringLiteral("l.m3u")), m3u.toUtf8());
        frmmulti& w = loggedIn();
        w.txtserverinfo->setText(QStringLiteral("game"));
        w.txtserverport->setText(QString::number(freePort()));
        w.txtpad->setText(folder.file(QStringLiteral("l.m3u")));
        dialogs.clear();
        w.cmdHost->click();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().text.contains(QStringLiteral("too few")));
        QCOMPARE(serverState(0), 0);
        QVERIFY(!Form1::exists());

        // Empty fields: the required-fields message.
        dialogs.clear();
        // With serverinfo empty the required-fields check shows its message and title.
        w.txtserverinfo->clear();
        w.cmdHost->click();
        QCOMPARE(dialogs.texts(),
                 QStringList{QStringLiteral("fill in serverinfo, Ip and port to start a server")});
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Required fields"));
        frmmulti::unload();
    }

    void stopClosesTheListenerOnly() {
        Hosting h;
        Peer* a = h.join("anna");
        QVERIFY(a);
        frmmulti::instance().cmdStophost->setEnabled(true);
        frmmulti::instance().cmdStophost->click();
        // Stopping closes the listener and ends the server role, but the connected client stays
        // connected.
        QCOMPARE(serverState(0), 0);
        QCOMPARE(state().isserver, qint16(0));
        QCOMPARE(serverState(1), sckConnected);
        QVERIFY(frmmulti::instance().SSTab1->isTabEnabled(kTabJoin));
        Peer late;
        // A new client can no longer connect within 500 ms.
        QVERIFY(!late.connectTo(h.port.toUShort(), 500));
    }

    void dropBeforeStartIsCleanedOnTwoTicks() {
        VDX_REQUIRE_CENTRAL_DB();
        AdminDb db;
        Hosting h(QStringLiteral("4"), QStringLiteral("20"), true);
        QVERIFY2(h.dialogs.messages.isEmpty(), qPrintable(h.dialogs.texts().join(u'\n')));
        QVERIFY(!frmmulti::instance().cmdHost->isEnabled());
        // Before any client joins the listing counts 1; two clients make it 3.
        QCOMPARE(curPlayers(db, h.port), 1);
        Peer* a = h.join("anna");
        Peer* b = h.join("bob");
        QVERIFY(a && b);
        QVERIFY(waitUntil([&] { return curPlayers(db, h.port) == 3; }));
        Form1& f = Form1::instance();
        f.tmraantalplayersbegin->stop(); // ticks driven here
        // One peer is killed and one closes normally; neither counts as a socket error.
        a->kill();
        b->close();
        QVERIFY(waitUntil([] { return !serverLive(1) && !serverLive(2); }));
        // A peer that went away is no socket error.
        QVERIFY(!h.chat().join(u'\n').contains(QStringLiteral("disconnected")));
        // Each tick frees one dropped client: after the first the count is 1 and the listing 2,
        // after the second 0 and 1.
        tmraantalplayersbegin_Timer();
        QCOMPARE(state().aantalclients, qint16(1));
        QCOMPARE(curPlayers(db, h.port), 2);
        QVERIFY(f.naam[1]->isHidden());
        QVERIFY(f.Imaget[1]->isHidden());
        tmraantalplayersbegin_Timer();
        QCOMPARE(state().aantalclients, qint16(0));
        QCOMPARE(f.txtaantalclients->text(), QStringLiteral("0"));
        QCOMPARE(curPlayers(db, h.port), 1);
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    void dropMidGameIsCleanedByTheCountCheck() {
        VDX_REQUIRE_CENTRAL_DB();
        AdminDb db;
        Hosting h(QStringLiteral("4"), QStringLiteral("20"), true);
        Peer* a = h.join("anna");
        Peer* b = h.join("bob");
        QVERIFY(a && b);
        Form1& f = Form1::instance();
        f.tmraantalplayersbegin->stop(); // the game has started
        // The name is shown first, so hiding it by the count check can be seen.
        f.naam[2]->show();
        a->received.clear();
        b->kill();
        QVERIFY(waitUntil([] { return !serverLive(2); }));
        // syncplayercount frees the dropped client without the start timer.
        syncplayercount();
        QCOMPARE(state().aantalclients, qint16(1));
        QVERIFY(f.naam[2]->isHidden());
        QVERIFY(state().spelers[2].naam.isEmpty());
        QCOMPARE(curPlayers(db, h.port), 1); // the connected clients, the host not counted
        // The game goes on with the other client.
        assignslotsandsendchoices();
        QVERIFY(a->waitFor("vxsekeuzeinde"));
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    void joinAfterAMidGameDropKeepsTheCounts() {
        VDX_REQUIRE_CENTRAL_DB();
        AdminDb db;
        Hosting h(QStringLiteral("4"), QStringLiteral("20"), true);
        Peer* a = h.join("anna");
        QVERIFY(a);
        Form1& f = Form1::instance();
        f.tmraantalplayersbegin->stop(); // the game has started
        a->close();
        QVERIFY(waitUntil([] { return !serverLive(1); }));
        // A short wait so the close has been seen before the next join.
        wachten(100);
        // The newcomer does not take socket 1 while record 1 still holds it.
        Peer* b = h.join();
        QVERIFY(b);
        QCOMPARE(serverState(2), sckConnected);
        QCOMPARE(clientslots()[1].slotsocket, QStringLiteral("1"));
        QCOMPARE(clientslots()[2].slotsocket, QStringLiteral("2"));
        QCOMPARE(state().aantalclients, qint16(2));
        // The dropped slot is only freed here: the count goes from 2 to 1.
        assignslotsandsendchoices(); // cleans up the dropped socket
        QVERIFY(b->waitFor("vxsekeuzeinde"));
        QCOMPARE(state().aantalclients, qint16(1));
        QCOMPARE(f.txtaantalclients->text(), QStringLiteral("1"));
        QCOMPARE(curPlayers(db, h.port), 2); // the host and bob
        syncplayercount();
        QCOMPARE(state().aantalclients, qint16(1));
        // A second count check changes nothing more.
        QCOMPARE(curPlayers(db, h.port), 2);
        QVERIFY(h.dialogs.messages.isEmpty());
    }

    // In a running game "Connect" opens no connection, and "Stop server" ends the
    // game as the game window's Exit does.
    void stopServerEndsARunningGame() {
        VDX_REQUIRE_CENTRAL_DB();
        AdminDb db;
        Hosting h(QStringLiteral("4"), QStringLiteral("20"), true);
        Peer* a = h.join("anna");
        QVERIFY(a);
        QCOMPARE(activeRows(db, h.port), 1);
        frmmulti& w = frmmulti::instance();
        // Command8 ends the round; the client is sent the close message.
        Form1::instance().Command8->click();
        QVERIFY(a->waitFor("vxsecloseinde"));

        w.txthostnaam->setText(QStringLiteral("127.0.0.1"));
        w.txthostport->setText(h.port);
        // Command1_Click connects to the host's own game; it must leave the server role and client
        // count as they were.
        w.Command1_Click();
        wachten(300);
        QCOMPARE(state().isserver, qint16(1));
        QCOMPARE(state().aantalclients, qint16(1));

        a->received.clear();
        w.cmdStophost->click();
        // Stopping tells the client, removes the game window and the listing, and resets the
        // online window.
        QVERIFY(a->waitFor("vxsestop||vxsestopeinde"));
        QVERIFY(!Form1::exists());
        QCOMPARE(activeRows(db, h.port), 0);
        QCOMPARE(state().isserver, qint16(0));
        QVERIFY(w.cmdHost->isEnabled());
        QVERIFY(w.SSTab1->isTabEnabled(kTabJoin));
        QCOMPARE(w.lblstatushost->text(), QStringLiteral("No server started"));
    }

    // The online window's Exit while hosting tells the clients and withdraws the
    // listed game before the program ends.
    void exitWhileHostingEndsTheGameFirst() {
        VDX_REQUIRE_CENTRAL_DB();
        AdminDb db;
        Hosting h(QStringLiteral("4"), QStringLiteral("20"), true);
        Peer* a = h.join("anna");
        QVERIFY(a);
        QCOMPARE(activeRows(db, h.port), 1);
        a->received.clear();
        // Command10 is the online window's Exit.
        frmmulti::instance().Command10->click();
        frmmulti::unload(); // as the program's end does, with its sockets
        // The stop reaches the client and the listing is withdrawn before the window's sockets are
        // gone.
        QVERIFY(a->waitFor("vxsestop||vxsestopeinde"));
        QCOMPARE(activeRows(db, h.port), 0);
        QVERIFY(!Form1::exists());
    }

    // An ended game is no longer listed and takes no one. No round start follows
    // the last round: a client that leaves then is dropped at once. "Start server"
    // then offers the next game, which forgets the players of the one before.
    void anEndedGameTakesNoOneAndANewStartOffersTheNext() {
        VDX_REQUIRE_CENTRAL_DB();
        AdminDb db;
        Hosting h(QStringLiteral("4"), QStringLiteral("20"), true);
        Peer* a = h.join("anna");
        Peer* b = h.join("bob");
        QVERIFY(a && b);
        QVERIFY(waitUntil([&] { return curPlayers(db, h.port) == 3; }));
        frmmulti& w = frmmulti::instance();
        Form1& f = Form1::instance();
        f.tmraantalplayersbegin->stop(); // the game has started
        GameState& st = state();
        st.spelers[1].totaalscore = 173;
        // With one question and question 1 reached, the next round check ends the game.
        st.quizlengte = 1;
        st.vraagnummer = 1;
        f.naam[2]->show();
        f.muziekserverherbeginnen(); // the end test ends the game
        QVERIFY(f.spelafgelopen());
        QCOMPARE(activeRows(db, h.port), 0);
        Peer late;
        // The ended game no longer accepts connections, but both clients are still counted.
        QVERIFY(!late.connectTo(h.port.toUShort(), 500));
        QCOMPARE(st.aantalclients, qint16(2));
        QVERIFY(w.cmdHost->isEnabled());
        QVERIFY(!w.cmdStophost->isEnabled());

        b->close();
        // A client leaving after the end is freed at once, while anna stays connected.
        QVERIFY(waitUntil([&] { return st.spelers[2].naam.isEmpty(); }));
        QCOMPARE(st.aantalclients, qint16(1));
        QVERIFY(f.naam[2]->isHidden());
        QVERIFY(Form1::exists());
        QVERIFY(a->connected());

        // The host starts the next game: anna is told, the results window stays.
        a->received.clear();
        // Hosting again sends the stop to anna and closes her, keeps the game and results windows,
        // and lists the new game.
        w.cmdHost->click();
        QVERIFY(a->waitFor("vxsestop||vxsestopeinde"));
        QVERIFY(a->waitDisconnected());
        QVERIFY(Form1::exists());
        QVERIFY(Form1::instance().Command8->isEnabled());
        QVERIFY(Form7::instance().isVisible());
        QCOMPARE(activeRows(db, h.port), 1);
        for (int i = 1; i <= 4; ++i) {
            QVERIFY(st.spelers[i].naam.isEmpty());
            // Names and totals from the last game, such as anna's 173, are cleared.
            QCOMPARE(st.spelers[i].totaalscore, qint16(0));
        }
        QVERIFY(h.join());
        QCOMPARE(st.aantalclients, qint16(1));
        QVERIFY(h.dialogs.messages.isEmpty());
        Form7::unload();
    }

    void failedTakeOverCountsNothing() {
        Hosting h;
        // A request with id -1 stands for a connection the host cannot take; it must not count.
        frmmulti::instance().server_ConnectionRequest(0, -1);
        QCOMPARE(state().aantalclients, qint16(0));
        QCOMPARE(Form1::instance().txtaantalclients->text(), QStringLiteral("0"));
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(clientslots()[k].slotsocket, QStringLiteral("0"));
        // The slot stays free for the next client.
        QVERIFY(h.join());
        QCOMPARE(state().aantalclients, qint16(1));
        // The next real client gets slot 1.
        QCOMPARE(clientslots()[1].slotsocket, QStringLiteral("1"));
    }

    void noClientIsTakenWhileTheStartSetsUp() {
        TempProgramFolder folder;
        resetState();
        for (auto& slot : clientslots())
            slot = ClientSlot{};
        frmmulti& w = loggedIn();
        const QString port = QString::number(freePort());
        w.txtserverinfo->setText(QStringLiteral("game"));
        w.txtserverip->setText(QStringLiteral("127.0.0.1"));
        w.txtserverport->setText(port);
        w.opttrivia->setChecked(true);
        w.optlan->setChecked(true);
        // No central database: the start ends with the trivia message. While the
        // messages show, a client knocks and events run.
        gMyConn().OpenConnection(QStringLiteral("127.0.0.1"), QStringLiteral("x"),
                                 QStringLiteral("x"), QStringLiteral("x"), freePort(), 0);
        Peer knocker;
        QStringList texts;
        setDialogHandlers({[&](const MessageRequest& r) {
                               texts << r.text;
                               // Only at the first message does the client connect and let events
                               // run for 300 ms.
                               if (texts.size() == 1) {
                                   knocker.socket().connectToHost(QHostAddress::LocalHost,
                                                                  port.toUShort());
                                   wachten(300);
                               }
                               // Every message is answered with OK so the start goes on to its
                               // end.
                               return int(vbOK);
                           },
                           {}});
        w.cmdHost->click();
        QVERIFY(texts.contains(
            QStringLiteral("Could not establish connection with trivia database, QUIT")));
        QCOMPARE(serverState(0), 0);
        // The knocker is closed with no bytes, nothing is counted and no client socket stays open.
        QVERIFY(knocker.waitDisconnected());
        QVERIFY(knocker.received.isEmpty());
        QCOMPARE(state().aantalclients, qint16(0));
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(serverState(i), sckClosed);
        // Removes the handlers, so later tests get the default dialogs.
        setDialogHandlers({});
        Form1::unload();
        frmmulti::unload();
    }
};

// VDX_TEST_MAIN provides main for this test; the moc include is needed because the Q_OBJECT class
// is in this .cpp file.
VDX_TEST_MAIN(TestNetHost)
#include "tst_nethost.moc"
