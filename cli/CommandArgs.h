#pragma once
// A command's own options as its parse hook reads them, and the checks the hooks share. A hook
// throws UsageError; the parser turns it into a usage error (exit 2) before any bus is opened.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace zel::cli {

struct UsageError {
    QString text;
};

// The parser's values of the options one command takes. An option it does not take reads as
// not given, so a name two commands share (-a, --to) means only what this one defines.
class CommandArgs {
public:
    CommandArgs(const QCommandLineParser& parser, const QList<QCommandLineOption>& options)
        : FParser(parser), FOptions(options) {}
    bool isSet(const QCommandLineOption& o) const { return Defined(o) && FParser.isSet(o); }
    QString value(const QCommandLineOption& o) const {
        return Defined(o) ? FParser.value(o) : QString();
    }
    QStringList values(const QCommandLineOption& o) const {
        return Defined(o) ? FParser.values(o) : QStringList();
    }

private:
    bool Defined(const QCommandLineOption& o) const;
    const QCommandLineParser& FParser;
    const QList<QCommandLineOption>& FOptions;
};

// `text` as a number from low to high, else a usage error naming `what`.
int ToInt(const QString& text, int low, int high, const QString& what);
// A reader LIST (3, 1-10,20, all), else a usage error naming `what`.
std::vector<int> ToList(const QString& text, const QString& what);
// The option's value; a usage error when it is not given.
QString Required(const CommandArgs& p, const QCommandLineOption& o);
// -a naming exactly one reader.
int OneReader(const CommandArgs& p);

} // namespace zel::cli
