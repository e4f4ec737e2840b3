#pragma once

namespace zel::cli {

// A command's page of `zelctl COMMAND --help`; {probeMs} and the like are filled in from the
// constants the code uses (see HelpText).
struct HelpPage {
    const char* summary;     // after "zelctl COMMAND - "
    const char* synopsis;    // after "zelctl ", one or more lines
    const char* description; // indented paragraphs
    const char* examples;
};

} // namespace zel::cli
