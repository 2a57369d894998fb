/*
 * Exports a report and sends it to a real SMTP server that each test starts as a Python process,
 * then reads back what arrived. StartServer() must come before MailOptions(), as the port is known
 * only once the server has written it to the mails folder. The server stores each mail and its
 * envelope there under a number counted from 0, by which Received() and Envelope() read them.
 * Export() covers the path from report to mail, while SendJob() goes to the mail job directly and
 * returns its code, 0 for a mail that was sent.
 */
#include "api/mail_job.h"
#include "api/report_objects.h"
#include "platform/file_dialog.h"
#include "tests/support/export_test.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
// Takes mail on a port of the loopback that the system gives it: with a login over STARTTLS or TLS from the start, or
// plain. Each mail becomes "<n>.eml" and its envelope "<n>.envelope" in the folder; the port is written to "port" once
// the server listens.
constexpr const char* kServer = R"(
import os, ssl, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, mode, cert, key, user, password = sys.argv[1:7]

class Handler:
    async def handle_DATA(self, server, session, envelope):
        number = len([name for name in os.listdir(folder) if name.endswith('.eml')])
        with open(os.path.join(folder, f'{number}.envelope'), 'w') as out:
            out.write('\n'.join([envelope.mail_from] + envelope.rcpt_tos))
        with open(os.path.join(folder, 'mail.tmp'), 'wb') as out:
            out.write(envelope.original_content)
        os.rename(os.path.join(folder, 'mail.tmp'), os.path.join(folder, f'{number}.eml'))
        return '250 OK'

def authenticate(server, session, envelope, mechanism, data):
    return AuthResult(success=isinstance(data, LoginPassword) and data.login == user.encode()
                      and data.password == password.encode(), handled=False)

class PortOfItsOwn(Controller):
    """Binds port 0, so that the system gives a free port and no other server can take it in between."""

    def _trigger_server(self):
        self.port = self.server.sockets[0].getsockname()[1]
        super()._trigger_server()

options = dict(hostname='127.0.0.1', port=0)
if mode != 'plain':
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    options.update(authenticator=authenticate, auth_required=True)
if mode == 'starttls':
    options.update(tls_context=context, require_starttls=True, auth_require_tls=True)
if mode == 'tls':
    # The server knows of no STARTTLS here, and would refuse any login for want of it.
    options.update(ssl_context=context, auth_require_tls=False)
controller = PortOfItsOwn(Handler(), **options)
controller.start()
with open(os.path.join(folder, 'port.tmp'), 'w') as out:
    out.write(str(controller.port))
os.rename(os.path.join(folder, 'port.tmp'), os.path.join(folder, 'port'))
while True:
    time.sleep(60)
)";

// Prints a stored mail as text that the tests can search: five headers, with "None" for a missing
// one, then the names of all headers, then a "[type name] content" entry per part, with "body" for
// a part without a file name. The policy makes Python decode headers and text, so the tests
// compare readable words such as "Größe". Undecodable bytes are replaced instead of raising an
// error, which lets a ZIP file be printed too.
constexpr const char* kReader = R"(
import email, email.policy, sys
message = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
for name in ('From', 'To', 'Cc', 'Bcc', 'Subject'):
    print(f'{name}: {message[name]}')
print('Header names:', ' '.join(sorted(set(message.keys()))))
for part in message.walk():
    if part.is_multipart():
        continue
    name = part.get_filename()
    content = part.get_content()
    content = content.decode(errors='replace') if isinstance(content, bytes) else content
    print(f'[{part.get_content_type()} {name or "body"}] {content}')
)";

// Owns the server process, at most one at a time, and the certificate it shows, which the mail
// options also name as the one to trust.
class Mail : public CExportTest
{
protected:
    Mail() : CExportTest("XML") { MakeCertificate("", "DNS:localhost,IP:127.0.0.1"); }

    /// "<name>cert.pem" and "<name>key.pem": a certificate of its own, for the names given.
    void MakeCertificate(const std::string& name, const std::string& names) const
    {
        // The certificate is self-signed, so the same file can serve the client as its CA file.
        // With -nodes the key has no passphrase and the server loads it unattended.
        const CCommandResult result =
            RunCommand({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", name + "key.pem", "-out", name + "cert.pem", "-days", "2", "-subj",
                        "/CN=Ravora test", "-addext", "subjectAltName=" + names});
        ASSERT_EQ(result.status, 0) << result.err;
    }

    ~Mail() override { StopServer(); }

    void StopServer()
    {
        // 0 means that no server runs. The check matters beyond saving work: kill() with 0 or a
        // negative number signals whole groups of processes, the test's own among them.
        if (m_nServer <= 0)
            return;
        kill(m_nServer, SIGTERM);
        // Reaps the process, so that it leaves no zombie and is gone before its folder is removed.
        waitpid(m_nServer, nullptr, 0);
        m_nServer = 0;
        // Takes the old "port" file and the stored mails away. Otherwise the next StartServer()
        // would read the former port at once, and new mails would be numbered on from the old
        // ones.
        std::filesystem::remove_all(Path("mails"));
    }

    /// Starts the server, in "starttls", "tls" or "plain" mode.
    void StartServer(const std::string& mode, const std::string& certificate = {})
    {
        std::filesystem::create_directories(Path("mails"));
        // With -c Python puts "-c" at sys.argv[0], so the script's sys.argv[1:7] are the six words
        // after it, in this order: folder, mode, certificate, key, user, password. The last two
        // must match those in MailOptions().
        std::vector<std::string> words{"/usr/bin/python3",
                                       "-c",
                                       kServer,
                                       Path("mails"),
                                       mode,
                                       Path(certificate + "cert.pem"),
                                       Path(certificate + "key.pem"),
                                       "reporter",
                                       "pass word"};
        std::vector<char*> arguments;
        // posix_spawn() wants writable char pointers and a null at the end. They point into the
        // strings, so words must not change from here until the spawn.
        for (std::string& word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&m_nServer, arguments.front(), nullptr, nullptr, arguments.data(), environ), 0);
        // A server that cannot start exits, and the wait ends there; one that starts may take long on a loaded
        // machine, so the limit is only there to end a wait for a server that hangs.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        // The script writes the port under another name and then renames the file, so once this
        // one exists it is complete.
        while (!std::filesystem::exists(Path("mails/port")) && std::chrono::steady_clock::now() < limit)
        {
            if (waitpid(m_nServer, nullptr, WNOHANG) == m_nServer)
            {
                // waitpid() has already reaped the process, and its number may go to another one;
                // with 0 here StopServer() leaves that one alone.
                m_nServer = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_sPort = Read("mails/port");
        ASSERT_FALSE(m_sPort.empty()) << "the mail server did not start";
    }

    /// The options of a mail that goes to the server, with a login over TLS.
    Options MailOptions() const
    {
        // User, password and CA file fit a server started with the default certificate. No
        // security is named, and the sending then needs STARTTLS: a plain server leads to -34.
        return {{"Export.SendAsMail", "1"},
                {"Export.Mail.From", "Reports <reports@example.com>"},
                {"Export.Mail.SMTP.Host", "127.0.0.1"},
                {"Export.Mail.SMTP.Port", m_sPort},
                {"Export.Mail.SMTP.CAFile", Path("cert.pem")},
                {"Export.Mail.SMTP.User", "reporter"},
                {"Export.Mail.SMTP.Password", "pass word"}};
    }

    static Options With(Options options, const Options& more)
    {
        // Appends without replacing, so a key may occur twice. Tests that override a setting, such
        // as the CA file with an empty one, count on the later value winning.
        options.insert(options.end(), more.begin(), more.end());
        return options;
    }

    /// The headers and parts of a received mail, as Python's reader sees them.
    std::string Received(int number = 0) const
    {
        return Python(kReader, {Path("mails/" + std::to_string(number) + ".eml")});
    }
    std::string Envelope(int number = 0) const { return Read("mails/" + std::to_string(number) + ".envelope"); }

    /// Sends through the engine's mail job itself.
    int SendJob(const Options& values) const
    {
        const std::unique_ptr<CMailJob, decltype(&OutMailJobFree)> job(OutMailJobCreate(0), OutMailJobFree);
        for (const auto& [key, value] : values)
            OutMailJobSetValue(job.get(), FromUtf8(key).c_str(), FromUtf8(value).c_str());
        return OutMailJobSend(job.get(), nullptr);
    }

    pid_t m_nServer = 0;
    std::string m_sPort;
};

TEST_F(Mail, SendsTheResultWithItsTextToEveryRecipient)
{
    StartServer("starttls");
    // Lies in the folder of the result, where an attachment named without a folder is looked for.
    Write("out/terms.txt", "Terms and conditions");
    StartTracing();
    const CExportOutcome outcome =
        Export(ReportJson({PageJson({TextJson("Hello")})}), "r.xml",
               With(MailOptions(), {{"Export.Mail.To", "ann@example.com; Bob Brown <bob@example.com>"},
                                    {"Export.Mail.CC", "cy@example.com"},
                                    {"Export.Mail.BCC", "dee@example.com"},
                                    {"Export.Mail.Subject", "Sales – May"},
                                    {"Export.Mail.Body", "See the attached report."},
                                    {"Export.Mail.AttachmentList", "terms.txt"}}));
    ASSERT_THAT(outcome, Succeeds());

    // The envelope has the sender first, then To, CC and BCC. dee is named in the envelope alone:
    // "Bcc: None" below is how the reader prints a header that is not there.
    EXPECT_EQ(Envelope(), "reports@example.com\nann@example.com\nbob@example.com\ncy@example.com\ndee@example.com");
    const std::string mail = Received();
    EXPECT_THAT(mail,
                AllOf(HasSubstr("From: Reports <reports@example.com>\n"),
                      HasSubstr("To: ann@example.com, Bob Brown <bob@example.com>\n"),
                      HasSubstr("Cc: cy@example.com\n"), HasSubstr("Bcc: None\n"), HasSubstr("Subject: Sales – May\n"),
                      HasSubstr("[text/plain body] See the attached report.\n"),
                      HasSubstr("[text/plain terms.txt] Terms and conditions\n"),
                      HasSubstr("[application/xml r.xml] <?xml")))
        << mail;
    EXPECT_THAT(m_sTrace, AllOf(HasSubstr("Export.Mail.SMTP.Password: *****"), Not(HasSubstr("pass word"))));
}

TEST_F(Mail, FindsTheAttachmentsNamedWithoutAFolderBesideAnArchiveChosenInTheDialog)
{
    StartServer("starttls");
    Write("out/terms.txt", "Terms and conditions");
    m_user.Expect(
        [this](CDialog& dialog)
        {
            // The export asks for r.xml, but the folder and name entered here decide: the result
            // goes into packed.zip, and no r.xml stays beside it.
            EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFolderField, 0, FromUtf8(Path("out"))}));
            EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFileNameField, 0, u"packed.zip"}));
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    const CExportOutcome outcome = Export(ReportJson({PageJson({TextJson("Hello")})}), "r.xml",
                                          With(MailOptions(), {{"Export.Quiet", "0"},
                                                               {"Export.Mail.To", "ann@example.com"},
                                                               {"Export.Mail.AttachmentList", "terms.txt"}}));
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(Received(),
                AllOf(HasSubstr("[text/plain terms.txt] Terms and conditions\n"), HasSubstr(" packed.zip] PK")));
    EXPECT_THAT(List("out"), testing::UnorderedElementsAre("packed.zip", "terms.txt"));
}

TEST_F(Mail, SendsAnHtmlBody)
{
    StartServer("starttls");
    EXPECT_EQ(SendJob(With(MailOptions(),
                           {{"Export.Mail.TO", "ann@example.com"}, {"Export.Mail.Body:text/html", "<p>Größe</p>"}})),
              0);
    EXPECT_THAT(Received(), HasSubstr("[text/html body] <p>Größe</p>"));
}

TEST_F(Mail, SendsTheXmlResultAsAnAttachmentWhenAnHtmlBodyIsAsked)
{
    StartServer("starttls");
    ASSERT_THAT(
        Export(ReportJson({PageJson({TextJson("Hello")})}), "r.xml",
               With(MailOptions(), {{"Export.Mail.To", "ann@example.com"}, {"Export.Mail.SendResultAs", "text/html"}})),
        Succeeds());
    // An XML result does not become an HTML body: it goes as an attachment, and the option reads
    // empty afterwards.
    EXPECT_THAT(Received(), HasSubstr("[application/xml r.xml] <?xml"));
    EXPECT_EQ(Get("Export.Mail.SendResultAs"), "");
}

TEST_F(Mail, SendsTheResultItselfAsTheBody)
{
    StartServer("starttls");
    ASSERT_THAT(Export(ReportJson({PageJson({TextJson("Größe")})}), "r.xml",
                       With(MailOptions(), {{"Export.Mail.To", "ann@example.com"},
                                            {"Export.Mail.SendResultAs", "text/plain"},
                                            {"Export.Mail.Body", "not this"}})),
                Succeeds());
    const std::string mail = Received();
    // The label directly before "<?xml" shows that the result is the body from its first character
    // on, in place of "not this". The next check shows that it is not attached as well.
    EXPECT_THAT(mail, HasSubstr("[text/plain body] <?xml version=\"1.0\" encoding=\"UTF-8\" ?>"));
    EXPECT_THAT(mail, AllOf(HasSubstr("<Text>Größe</Text>"), Not(HasSubstr("r.xml]")))) << mail;
}

TEST_F(Mail, SendsATextResultAsTheBodyInTheCharacterSetItIsWrittenIn)
{
    StartServer("starttls");
    const std::string unicode = "\"Größe\",\"Иван-чай\"";
    const std::string ansi = "\"Größe\",\"" + std::string(4, '?') + "-" + std::string(3, '?') + "\"";
    const std::pair<Options, std::string> cases[] = {
        {{}, unicode},
        {{{"TXT.WriteBOM", "0"}}, unicode},
        {{{"TXT.Charset", "UTF8"}}, unicode},
        {{{"TXT.Charset", "UTF8"}, {"TXT.WriteBOM", "0"}}, unicode},
        {{{"TXT.Charset", "ANSI"}}, ansi},
        // The printers' code page 437, whose "ö" and "ß" are other letters in the ANSI code page.
        {{{"TXT.Charset", "ASCII"}}, ansi},
    };
    int number = 0;
    for (const auto& [charset, body] : cases)
    {
        SCOPED_TRACE(number);
        UseFormat("TXT");
        ASSERT_THAT(Export(ReportJson({PageJson({TableJson({{LineType::Body, {"Größe", "Иван-чай"}}})})}), "r.csv",
                           With(With(MailOptions(), charset),
                                {{"Export.Mail.To", "ann@example.com"}, {"Export.Mail.SendResultAs", "text/plain"}})),
                    Succeeds());
        // One server takes all these mails, so the index of the case is also the number of its
        // mail. The line end in the pattern makes sure that nothing follows the row on its line.
        EXPECT_THAT(Received(number++), HasSubstr("[text/plain body] " + body + "\r\n"));
    }
}

TEST_F(Mail, AttachesAPackedResultThatWasAskedForAsTheBody)
{
    StartServer("starttls");
    for (const std::string mode : {"text/plain", "text/html"})
    {
        SCOPED_TRACE(mode);
        UseFormat("HTML");
        ASSERT_THAT(Export(ReportJson({PageJson({TextJson("Hello")})}), "r.htm",
                           With(MailOptions(), {{"Export.Mail.To", "ann@example.com"},
                                                {"Export.Mail.SendResultAs", mode},
                                                {"Export.Mail.Body", "The report is attached."},
                                                {"Export.SaveAsZIP", "1"},
                                                {"Export.ZIPFile", "r.zip"}})),
                    Succeeds());
        // Both modes use the same server, so the second mail has the number 1. The archive is
        // attached in either mode, and the text of Export.Mail.Body is the body after all.
        EXPECT_THAT(Received(mode == "text/plain" ? 0 : 1),
                    AllOf(HasSubstr("[text/plain body] The report is attached.\n"), HasSubstr(" r.zip] PK")));
    }
}

TEST_F(Mail, CannotBeMadeToCarryFurtherHeaders)
{
    StartServer("starttls");
    // Here the line breaks sit in the display name and the subject, and the mail is still sent
    // with spaces in their place. In the subject each CR and each LF gives one space, so the first
    // break arrives as two and the double one as four.
    EXPECT_EQ(SendJob(With(MailOptions(), {{"Export.Mail.TO", "Ann\r\nBcc: eve@example.com <ann@example.com>"},
                                           {"Export.Mail.Subject", "Hi\r\nBcc: eve@example.com\r\n\r\nforged"}})),
              0);
    const std::string mail = Received();
    EXPECT_THAT(mail,
                AllOf(HasSubstr("Header names: Content-Type Date From Message-ID Mime-Version Subject To\n"),
                      HasSubstr("To: \"Ann Bcc: eve@example.com\" <ann@example.com>\n"),
                      HasSubstr("Subject: Hi  Bcc: eve@example.com    forged\n"), HasSubstr("[text/plain body] \n")))
        << mail;
    EXPECT_EQ(Envelope(), "reports@example.com\nann@example.com");

    // A line break in the address itself is not replaced but refused with -31, for the recipient
    // and the sender alike.
    for (const char* address :
         {"ann@example.com\r\nBcc: eve@example.com", "ann@example.com>\r\nRCPT TO:<eve@example.com"})
    {
        EXPECT_EQ(SendJob(With(MailOptions(), {{"Export.Mail.TO", address}})), -31) << address;
        EXPECT_EQ(SendJob(With(MailOptions(), {{"Export.Mail.TO", "ann@example.com"}, {"Export.Mail.From", address}})),
                  -31)
            << address;
    }
    // The accepted mail above has the number 0, so a missing number 1 shows that no refused one
    // was stored.
    EXPECT_FALSE(std::filesystem::exists(Path("mails/1.eml")));
}

TEST_F(Mail, LetsTheUserLookOverTheMailOrCancelIt)
{
    StartServer("starttls");
    const Options options =
        With(MailOptions(), {{"Export.Mail.To", "ann@example.com"}, {"Export.Mail.ShowDialog", "1"}});
    // Has to be set up before the export, as the dialog comes up while Export() runs.
    m_user.Expect([](CDialog& dialog) { dialog.Dispatch({IDCANCEL}); });
    const CExportOutcome cancelled = Export(ReportJson({}), "r.xml", options);
    EXPECT_EQ(cancelled.endStatus, ERROR_CANCELLED);
    EXPECT_EQ(cancelled.lastError, ExportError::Cancelled);

    m_user.Expect(
        [](CDialog& dialog)
        {
            EXPECT_EQ(dialog.Item(100).text, u"ann@example.com");
            dialog.Dispatch({103, 0, u"Looked over"});
            dialog.Dispatch({IDOK});
        });
    ASSERT_THAT(Export(ReportJson({}), "r.xml", options), Succeeds());
    // Reads the mail with the number 0, so it also shows that the cancelled export sent nothing.
    EXPECT_THAT(Received(), HasSubstr("Subject: Looked over\n"));
}

TEST_F(Mail, WarnsOfAFailedSendingUnlessQuiet)
{
    // This server offers no STARTTLS, which the mail options need, so both exports fail with -34.
    StartServer("plain");
    const Options options = With(MailOptions(), {{"Export.Mail.To", "ann@example.com"}});
    EXPECT_EQ(Export(ReportJson({}), "r.xml", options).lastError, -34);
    EXPECT_THAT(m_user.m_listMessages, ElementsAre());

    // The first export ran quietly and brought no message; with Export.Quiet at 0 there is one to
    // confirm.
    m_user.ExpectAndConfirm();
    const CExportOutcome outcome = Export(ReportJson({}), "r.xml", With(options, {{"Export.Quiet", "0"}}));
    EXPECT_EQ(outcome.lastError, -34);
    EXPECT_EQ(outcome.errorText, u"") << "only the code is kept";
    EXPECT_THAT(m_user.m_listMessages, ElementsAre("The result could not be sent by mail (error -34)."));
}

TEST_F(Mail, SendsOnlyWithTheSecurityAndLoginAskedFor)
{
    struct CCase
    {
        const char* server;
        Options options;
        int code;
        std::string certificate = {};
    };
    MakeCertificate("elsewhere-", "DNS:elsewhere.example");
    // -34 comes where no TLS connection can be made: an unknown certificate, one for another name,
    // or no STARTTLS on offer. -35 is a refused login, -36 a missing one that the server demands.
    // -30 refuses the settings: an unknown security, a login without TLS, or a host with a line
    // break. In the "elsewhere-" row the client trusts the very certificate that the server shows,
    // so only its name can fail.
    const CCase cases[] = {
        {"tls", {{"Export.Mail.SMTP.Security", "tls"}}, 0},
        {"tls", {{"Export.Mail.SMTP.Security", "tls"}, {"Export.Mail.SMTP.CAFile", ""}}, -34},
        {"starttls", {{"Export.Mail.SMTP.CAFile", ""}}, -34},
        {"starttls", {{"Export.Mail.SMTP.CAFile", Path("elsewhere-cert.pem")}}, -34, "elsewhere-"},
        {"starttls", {{"Export.Mail.SMTP.Host", "localhost"}}, 0},
        {"starttls", {{"Export.Mail.SMTP.Password", "wrong"}}, -35},
        {"starttls", {{"Export.Mail.SMTP.User", ""}}, -36},
        {"plain", {}, -34},
        {"plain", {{"Export.Mail.SMTP.Security", "none"}, {"Export.Mail.SMTP.User", ""}}, 0},
        {"plain", {{"Export.Mail.SMTP.Security", "rot13"}}, -30},
        {"plain", {{"Export.Mail.SMTP.Security", "none"}}, -30},
        {"plain", {{"Export.Mail.SMTP.Host", "127.0.0.1\r\nQUIT"}}, -30},
    };
    for (const CCase& test : cases)
    {
        // StartServer() overwrites the process number and waits for a port file, so the former
        // server and its folder must go first.
        StopServer();
        StartServer(test.server, test.certificate);
        UseFormat("XML");
        // The row's options come last, so that they override those of MailOptions().
        const CExportOutcome outcome = Export(
            ReportJson({}), "r.xml", With(With(MailOptions(), {{"Export.Mail.To", "ann@example.com"}}), test.options));
        EXPECT_EQ(outcome.lastError, test.code) << test.server << " " << test.options.front().first;
        EXPECT_EQ(outcome.endStatus, test.code == 0 ? S_OK : E_FAIL);
    }
    EXPECT_EQ(SendJob({{"Export.Mail.Provider", "XMAPI"}}), -30);
    // The plain server of the last row still runs and would lead to -34. That -32 comes instead
    // shows that the attachments are looked up before the connection is secured.
    EXPECT_EQ(SendJob(With(MailOptions(), {{"Export.Mail.TO", "ann@example.com"},
                                           {"Export.Mail.AttachmentList", Path("missing.txt")}})),
              -32);
}
} // namespace
