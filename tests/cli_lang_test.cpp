// zelctl in another language: its words for people change, its words for scripts do not.
#include "CliHarness.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Passed to the read, scan and report runs below, all of which ask for addresses where no
// simulated reader answers, so each silent address costs a short wait.
const QString kFast = "--timeout=40"; // a probe limit plenty for loopback

QStringList Sim(const QStringList& readers) {
    QStringList args{"--tcp", "127.0.0.1:0"};
    for (const QString& r : readers)
        args << "--reader" << r;
    return args;
}

// Copies the caller's environment and changes only the language, so PATH and the rest still reach
// the child process.
QProcessEnvironment Locale(const QString& lang) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These three take precedence over LANG. If one were left set on the machine running the
    // tests, it would decide the language and the value inserted below would have no effect.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(name);
    env.insert("LANG", lang);
    return env;
}

// A file that can't be opened gives an empty string, not a failure. A check that some text is
// absent would then pass, so callers also need one that requires text to be present.
QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The cells of a report's tables, less the one that holds the date (its form is the
// language's).
QStringList FactCells(const QString& html) {
    QStringList cells;
    // The lazy group ends at the first closing tag, so neighbouring cells on one line stay
    // separate. The dot doesn't match a newline, so a cell broken over lines would be left out.
    static const QRegularExpression td("<td[^>]*>(.*?)</td>");
    for (auto it = td.globalMatch(html); it.hasNext();) {
        const QString cell = it.next().captured(1);
        if (!cell.contains("(UTC"))
            cells << cell;
    }
    return cells;
}

} // namespace

TEST(CliLanguage, AGermanLocaleGivesGermanHelpButTheSameJsonCsvAndExitCodes) {
    SimServer sim(Sim({"3", "4:t"}));
    ASSERT_TRUE(sim.ok());
    const QProcessEnvironment english = Locale("C.UTF-8"), german = Locale("de_DE.UTF-8");
    for (const char* format : {"json", "csv"}) {
        // Readers 3 and 4 are simulated and 5 is not, so the comparison covers a partly failed
        // read as well as the rows that succeed.
        const QStringList args{"read", "-p", sim.Tcp(), "-a", "3-5", kFast, "--format", format};
        const CliResult en = Zelctl(args, english), de = Zelctl(args, german);
        EXPECT_TRUE(en.err.contains("005")) << "reader 5 does not answer: " << en.err.toStdString();
        EXPECT_EQ(de.code, en.code) << format;
        // Without this, two runs that both printed nothing would count as equal below.
        EXPECT_FALSE(en.out.isEmpty()) << format;
        EXPECT_EQ(de.out.toUtf8(), en.out.toUtf8()) << format;
    }
    // The count is 2 in each language because only 3 and 4 answer in the range 1-5. The note is
    // expected on stderr, apart from the JSON on stdout.
    const struct {
        const char* lang;
        const char* note;
    } notes[] = {{"C.UTF-8", "2 reader(s) found"},
                 {"de_DE.UTF-8", "2 Leser gefunden"},
                 {"fr_FR.UTF-8", "2 lecteurs trouvés"},
                 {"es_ES.UTF-8", "2 lectores encontrados"}};
    for (const auto& n : notes) {
        const CliResult scan = Zelctl(
            {"scan", "-p", sim.Tcp(), "-a", "1-5", kFast, "--format", "json"}, Locale(n.lang));
        EXPECT_EQ(scan.code, 0) << n.lang;
        EXPECT_TRUE(scan.err.contains(QString::fromUtf8(n.note)))
            << n.lang << scan.err.toStdString();
    }
    const CliResult help = Zelctl({"read", "--help"}, german);
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("BESCHREIBUNG")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("die Einstellungen von Lesern ausgeben"));
    EXPECT_TRUE(help.out.contains("kein Leser hat geantwortet"));
    // Finding the German sentence isn't enough: the English one must also be gone, which shows it
    // was replaced and not printed beside it.
    EXPECT_FALSE(help.out.contains("no reader answered"));
    EXPECT_TRUE(help.out.contains("Auch die 64 Bytes des Blocks in Hex.")) << "its own options";
    EXPECT_FALSE(help.out.contains("Also the 64 bytes of the block in hex."));
    // The two codes are compared with each other, not with a fixed number, so this holds only the
    // rule that language doesn't alter them.
    EXPECT_EQ(Zelctl({"read", "--no-such-option"}, german).code,
              Zelctl({"read", "--no-such-option"}, english).code);
    const QStringList wrongModel{"read", "-p", "COM1", "-a", "1", "--model", "x"};
    const CliResult usage = Zelctl(wrongModel, german);
    EXPECT_EQ(usage.code, Zelctl(wrongModel, english).code);
    EXPECT_TRUE(usage.err.contains("--model: erwartet t, std oder both, erhalten 'x'"))
        << usage.err.toStdString();
}

TEST(CliLanguage, LangOverridesTheLocaleAndAnUnknownOneIsAUsageError) {
    // The locale is German in both runs, so neither French nor English can come from it. The
    // option is tried as two words here and with an equals sign next. COMMANDES does not contain
    // COMMANDS, so neither heading can pass for the other.
    const CliResult french = Zelctl({"--lang", "fr", "--help"}, Locale("de_DE.UTF-8"));
    EXPECT_TRUE(french.out.contains("COMMANDES")) << french.out.toStdString();
    const CliResult english = Zelctl({"--lang=en", "--help"}, Locale("de_DE.UTF-8"));
    EXPECT_TRUE(english.out.contains("COMMANDS")) << english.out.toStdString();
    const CliResult unknown = Zelctl({"--lang", "xx", "scan", "-p", "COM1"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains("en, de, fr, es")) << unknown.err.toStdString();
    // The report's language is a separate option and must reject an unknown value with the same
    // code as --lang.
    EXPECT_EQ(Zelctl({"report", "-p", "COM1", "-o", "x.html", "--report-lang", "xx"}).code, 2);
}

TEST(CliLanguage, AFrenchReportHasFrenchHeadingsAndTheEnglishOnesFacts) {
    SimServer sim(Sim({"3", "4:t"}));
    ASSERT_TRUE(sim.ok());
    QTemporaryDir dir;
    // Runs one report and returns the file's text. Site, operator and addresses are the same in
    // each call, so reports differ only by file name and the options in more. The locale stays
    // German, which makes --report-lang prove itself against it.
    const auto report = [&](const QString& name, const QStringList& more) {
        const CliResult r =
            Zelctl(QStringList{"report", "-p", sim.Tcp(), "-a", "3-5", kFast, "-o",
                               dir.filePath(name), "--site", "Dépôt 4", "--operator", "A. Fitter"} +
                       more,
                   Locale("de_DE.UTF-8"));
        // An EXPECT is needed here: the ASSERT macros return without a value, which won't compile
        // in a lambda that returns a string.
        EXPECT_EQ(r.code, 0) << name.toStdString() << r.err.toStdString();
        return Read(dir.filePath(name));
    };
    const QString en = report("en.html", {"--report-lang", "en"});
    const QString fr = report("fr.html", {"--report-lang", "fr"});
    const QString de = report("de.html", {}); // zelctl's own language
    EXPECT_TRUE(fr.contains("<html lang=\"fr\">"));
    for (const char* heading : {"<h1>Rapport de mise en service ZEL</h1>", "<h2>Résumé</h2>",
                                "<h2>Lecteurs</h2>", "<h2>Signatures</h2>", "Responsable du site"})
        EXPECT_TRUE(fr.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_FALSE(fr.contains("<h2>Summary</h2>"));
    EXPECT_TRUE(en.contains("<h2>Summary</h2>"));
    EXPECT_TRUE(de.contains("<h2>Zusammenfassung</h2>"));
    // Guards the next line, where two empty lists would be equal.
    ASSERT_FALSE(FactCells(en).isEmpty());
    // Compares the cells in order as well as by content, so a row added, lost or moved in one
    // language fails. Any translated word inside a td cell would fail too.
    EXPECT_EQ(FactCells(fr), FactCells(en));
    // The pattern accepts the other months, such as 5 août 2024. It wants a lower-case month, so
    // an English date like 5 March 2024 doesn't match.
    EXPECT_TRUE(fr.contains("janvier") || fr.contains("février") || fr.contains("décembre") ||
                QRegularExpression("\\d{1,2} [a-zéû]+ \\d{4}").match(fr).hasMatch())
        << "the date in French form";

    // Called for the file alone; the returned string would be PDF bytes read as text, so it is
    // dropped.
    report("fr.pdf", {"--report-lang", "fr"});
    // The dash sends the extracted text to stdout, where the checks below read it. pdftotext must
    // be installed on the machine running the tests.
    const CliResult text = RunProgram("pdftotext", {dir.filePath("fr.pdf"), "-"},
                                      QProcessEnvironment::systemEnvironment());
    EXPECT_TRUE(text.out.contains(QString::fromUtf8("Résumé"))) << text.out.toStdString();
    // Stops before the total, so the check doesn't depend on how many pages the report has.
    EXPECT_TRUE(text.out.contains("Page 1 sur")) << text.out.toStdString();
}

TEST(CliLanguage, ThePlanCommandsUsageErrorsAndHelpAreInTheLanguageInstalled) {
    // The files named in these rows are not created by the test, so the usage errors must come
    // from the arguments alone. A new row needs its arguments, locale, exit code and a piece of
    // the expected text.
    const struct {
        QStringList args;
        const char* lang;
        int code;
        const char* text;
    } cases[] = {
        {{"plan", "check", "p.zelsite", "-o", "x.csv"},
         "de_DE.UTF-8",
         2,
         "plan check gibt seine Türen aus; plan export -o DATEI schreibt sie"},
        {{"plan", "export", "p.zelsite", "-o", "x.txt"},
         "fr_FR.UTF-8",
         2,
         "-o: l'extension nomme le format : .csv ou .xlsx"},
        {{"apply", "f.json", "-p", "COM1", "-a", "1", "--backup", "b.json", "--no-backup"},
         "es_ES.UTF-8",
         2,
         "--backup and --no-backup: indique uno de ellos"},
        {{"apply", "f.json", "-p", "COM1", "-a", "1", "--backup", "b.json", "--no-backup"},
         "C.UTF-8",
         2,
         "--backup and --no-backup: give one of them"},
        {{"plan", "--help"},
         "de_DE.UTF-8",
         0,
         "die Türen eines Türplans prüfen, eine Türliste importieren, die Bestandsliste "
         "exportieren"},
    };
    for (const auto& c : cases) {
        const CliResult r = Zelctl(c.args, Locale(c.lang));
        EXPECT_EQ(r.code, c.code) << c.lang << " " << c.args.join(' ').toStdString();
        // Both streams are searched because the rows mix help, which goes to stdout, with usage
        // errors, which go to stderr.
        EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.text)))
            << c.lang << " " << (r.out + r.err).toStdString();
    }
}
