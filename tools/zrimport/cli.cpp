/*
 * Turns the words of a command line into a filled CommandLine, or into a usage failure at the
 * first mistake found. ParseCommandLine registers the subcommands, whose options CLI11 binds by
 * reference to `line` and to a RawImport that lives as long as the parse. The first word is
 * checked before CLI11 runs, leftover arguments after it. For an import, the text kept in
 * RawImport is then converted into ImportOptions, and the checks across options follow, since they
 * compare against the converted coefficient list. A failure travels up as an Outcome whose
 * Failed() ends the sequence.
 */
#include "cli.h"

#include <CLI/CLI.hpp>
#include "reproject.h"
#include "zr_version.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace zrimport {
namespace {

// The whole text must be one finite number: "12px" stops strtod at 'p' and fails, "nan" and "inf"
// parse but fail isfinite. `value` may be overwritten even when the result is false.
bool ParseNumber(const std::string& text, double& value) {
    // strtod on an empty text returns 0 with `end` on the terminator, which would pass the test
    // below as a valid zero.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old value would reject a good
    // number. "1e999" sets ERANGE and fails here.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

// Splits at the first comma; a further one stays in the second half and makes it fail, so "1,2,3"
// is refused because "2,3" is no number. `a` may already be set when `b` fails.
bool ParsePair(const std::string& text, double& a, double& b) {
    auto comma = text.find(',');
    return comma != std::string::npos && ParseNumber(text.substr(0, comma), a) &&
           ParseNumber(text.substr(comma + 1), b);
}

// Keeps empty items so that the caller can refuse them: "A,,B" gives A, an empty item and B. An
// empty text gives no items at all.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) items.push_back(item);
    // getline ends without delivering the empty item behind a final comma. Without this line "A,"
    // would look the same as "A", and TakeCoefficients could not refuse it.
    if (!text.empty() && text.back() == ',') items.emplace_back();
    return items;
}

// Command line mistakes found in this code go through here, so they share the usage exit status
// and the pointer to the help.
Outcome Wrong(const std::string& message) {
    Outcome r = Fail(kExitUsage, message);
    r.Notes.push_back("'zrimport --help' lists the commands and options");
    return r;
}

// The values the options hold as text until they are checked.
struct RawImport {
    // One entry per --coef as typed, commas included: `--coef A --coef B,C` leaves "A" and "B,C".
    // TakeCoefficients splits them.
    std::vector<std::string> Coefs;
    // FIELD=COEF texts, not yet split.
    std::vector<std::string> Assigns;
    // Empty means the option was not given, and the defaults in ImportOptions then stand.
    std::string Extent, Scale, Center, Origin;
};

// Compares exactly, case included, so "Pop" does not match "POP".
bool Contains(const std::vector<std::string>& list, const std::string& item) {
    for (const std::string& known : list)
        if (known == item) return true;
    return false;
}

// Flattens the lists in the order given. Duplicates are looked for in the result so far, so they
// are caught across options too: `--coef A,B --coef B` fails at the second B.
Outcome TakeCoefficients(const RawImport& raw, ImportOptions& o) {
    for (const std::string& list : raw.Coefs) {
        for (const std::string& c : SplitList(list)) {
            if (c.empty()) return Wrong("--coef '" + list + "' holds an empty name");
            // A coefficient of this name could not be told from the dialog's entry for storing
            // nothing.
            if (c == kNoChoice) return Wrong("'(none)' is the choice that stores nothing");
            if (Contains(o.Coefficients, c)) return Wrong("coefficient '" + c + "' given twice");
            o.Coefficients.push_back(c);
        }
    }
    return {};
}

// Only the form is checked here; whether the coefficient exists is left to CheckCoefficientNames.
Outcome TakeAssignments(const RawImport& raw, ImportOptions& o) {
    for (const std::string& v : raw.Assigns) {
        auto eq = v.find('=');
        // The first '=' divides, so "A=B=C" assigns field A to "B=C". The three tests refuse a
        // missing '=', an empty field ("=X") and an empty coefficient ("POP=").
        if (eq == std::string::npos || eq == 0 || eq + 1 == v.size())
            return Wrong("--assign takes FIELD=COEF, not '" + v + "'");
        o.Assignments.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    }
    return {};
}

// Converts the projection texts and leaves the default in place for an option not given. Which
// options may appear together was settled by the parser, through the rules in
// AddProjectionOptions.
Outcome TakeProjection(const RawImport& raw, ImportOptions& o) {
    // A map smaller than 10 pixels cannot be read; beyond 100000 the points,
    // held in single precision by the map objects, lose their places.
    if (!raw.Extent.empty() &&
        (!ParseNumber(raw.Extent, o.Extent) || !(o.Extent >= kMinExtent && o.Extent <= kMaxExtent)))
        return Wrong(
            "--extent takes a number from 10 to 100000 (pixels on the map's longer side; "
            "a smaller map cannot be read, a larger one loses the precision of its "
            "points), not '" +
            raw.Extent + "'");
    // LatScale is 0 by default, which is outside the allowed range; ToScale is therefore set only
    // once a valid scale has been read.
    if (!raw.Scale.empty()) {
        if (!ParseNumber(raw.Scale, o.LatScale) ||
            !(o.LatScale >= kMinScale && o.LatScale <= kMaxScale))
            return Wrong(
                "--scale takes a number from 0.000001 to 1000000000 (units per degree of "
                "latitude; beyond them the map's points are lost to the precision of "
                "its numbers), not '" +
                raw.Scale + "'");
        o.ToScale = true;
    }
    if (!raw.Center.empty() && !ParsePair(raw.Center, o.CenterLon, o.CenterLat))
        return Wrong("--center takes LON,LAT, not '" + raw.Center + "'");
    if (!raw.Origin.empty()) {
        double x = 0, y = 0;
        // The limit of 1e9 keeps the rounded values within a 32-bit int, whose largest value is
        // 2147483647, so the casts below cannot overflow.
        if (!ParsePair(raw.Origin, x, y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9)
            return Wrong("--origin takes X,Y, not '" + raw.Origin + "'");
        // lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        o.OriginX = static_cast<int>(std::lround(x));
        o.OriginY = static_cast<int>(std::lround(y));
    }
    return {};
}

// Every assignment and --color-by names a coefficient; a field is assigned once.
Outcome CheckCoefficientNames(const ImportOptions& o) {
    // Fields met so far. Uniqueness is asked of the field alone: two fields that name the same
    // coefficient pass this check.
    std::vector<std::string> seen;
    for (const auto& [field, coef] : o.Assignments) {
        // Relies on TakeCoefficients having filled the list; run earlier, this would refuse every
        // assignment.
        if (!Contains(o.Coefficients, coef))
            return Wrong("unknown coefficient '" + coef + "' in --assign " + field + "=" + coef +
                         (o.Coefficients.empty() ? " (no --coef given)" : ""));
        if (Contains(seen, field)) return Wrong("field '" + field + "' assigned twice");
        seen.push_back(field);
    }
    if (!o.ColorBy.empty() && !Contains(o.Coefficients, o.ColorBy))
        return Wrong("unknown coefficient '" + o.ColorBy + "' in --color-by");
    return {};
}

// Whether two paths name one file, whether or not it exists yet.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // Selects the overloads that report errors through a code, so an unresolvable path does not
    // throw out of the parse.
    std::error_code ignored;
    // The path is made absolute first because a relative path with no existing part would stay
    // relative and not equal its absolute form. weakly_canonical then resolves the part that
    // exists and normalizes the rest, so "./m.svg" and "m.svg" compare equal.
    return fs::weakly_canonical(fs::absolute(a, ignored), ignored) ==
           fs::weakly_canonical(fs::absolute(b, ignored), ignored);
}

// The outputs asked for can be written: standard output takes one of them,
// two take no one file, and a CSV needs values.
Outcome CheckOutputs(const ImportOptions& o) {
    if (!o.Csv.empty() && o.Coefficients.empty())
        return Wrong(
            "--csv needs --coef: the CSV holds the values of the coefficients, and "
            "without --coef none are read");
    // With coefficients, the CSV goes to standard output unless a file is named. So `--coef POP
    // --svg -` is refused, while `--svg -` without --coef is accepted.
    const bool csvToStdout = !o.Coefficients.empty() && (o.Csv.empty() || o.Csv == "-");
    if (o.Svg == "-" && csvToStdout)
        return Wrong(
            "--svg - and the CSV would both go to standard output; give --csv FILE, "
            "or --svg FILE");
    // Two outputs to one file: the second would replace the first.
    const std::pair<const char*, std::string> files[] = {
        {"--svg", o.Svg},
        {"--csv", o.Coefficients.empty() ? std::string() : o.Csv},
        {"--save-assignments", o.SaveAssignments}};
    // Starting j at i + 1 compares each pair once and no output with itself.
    for (size_t i = 0; i < std::size(files); ++i)
        for (size_t j = i + 1; j < std::size(files); ++j) {
            const std::string& a = files[i].second;
            const std::string& b = files[j].second;
            // An empty name is an output not asked for, and "-" is no file name, so neither may
            // reach the path comparison.
            if (a.empty() || b.empty() || a == "-" || b == "-") continue;
            if (SameFile(a, b))
                return Wrong(std::string(files[i].first) + " and " + files[j].first +
                             " name the same file '" + b + "': one would replace the other");
        }
    return {};
}

// A --source-crs that PROJ reads.
Outcome CheckSourceCrs(const ImportOptions& o) {
    // Without the option there is nothing to try, and no converter is built.
    if (o.SourceCrs.empty()) return {};
    std::string error;
    // Two stages can fail with different reasons: finding the definition, reported through
    // `error`, and building a converter from it, reported by Ok().
    const std::string definition = CrsDefinition(o.SourceCrs, &error);
    if (!error.empty()) return Wrong("--source-crs: " + error);
    // Built as a trial and dropped on return; a bad system thus ends as a usage error before any
    // work on the shapefile starts.
    LonLatConverter converter(definition);
    if (!converter.Ok())
        return Wrong("--source-crs '" + o.SourceCrs + "' is not understood: " + converter.Error());
    return {};
}

// Checks and converts what CLI11 collected for the import.
Outcome CheckImport(const RawImport& raw, ImportOptions& o) {
    // The conversions run before the checks because the checks read what they store, above all
    // o.Coefficients. The first failure is returned, so one mistake is reported at a time.
    for (auto step : {TakeCoefficients, TakeAssignments, TakeProjection})
        if (Outcome r = step(raw, o); r.Failed()) return r;
    for (auto check : {CheckCoefficientNames, CheckOutputs, CheckSourceCrs})
        if (Outcome r = check(o); r.Failed()) return r;
    return {};
}

// Like the other Add functions, this binds options to fields that CLI11 fills while parsing. The
// returned pointer belongs to `app` and is valid only as long as it.
CLI::App* AddInfo(CLI::App& app, CommandLine& line) {
    CLI::App* info = app.add_subcommand("info",
                                        "print the header and the shape, part and point "
                                        "counts, and the records the file holds");
    info->add_option("file", line.Input, "the shapefile's main file (.shp)")->required();
    return info;
}

const char* const kEncodingHelp =
    "the table's code page (default: found from the .cpg, the language byte or the texts)";
const char* const kSourceCrsHelp =
    "the coordinate system of a file without a .prj, or instead of a wrong one: an EPSG code "
    "(EPSG:27700), a PROJ string or a .prj/WKT file; the points are converted to longitude and "
    "latitude (default: the .prj; with none, coordinates beyond degrees are drawn as a plane)";

// Shares line.Input with other commands, which is no conflict because a single command is parsed
// per run.
CLI::App* AddFields(CLI::App& app, CommandLine& line) {
    CLI::App* fields = app.add_subcommand(
        "fields",
        "list a table's fields with type, width and decimals, its record and deleted "
        "counts and its code page");
    fields->add_option("file", line.Input, "the table (.dbf) or the shapefile beside it")
        ->required();
    fields->add_option("--encoding", line.Import.Encoding, kEncodingHelp)->type_name("NAME");
    return fields;
}

// Another run writing the same output is waited for, unless told not to.
void AddNoWait(CLI::App* sub, ImportOptions& o) {
    sub->add_flag("--no-wait", o.NoWait,
                  "when another zrimport is writing the same output, exit 1 at once instead of "
                  "waiting for it");
}

// The two positionals are filled in the order they are added here: the file to read, then the file
// to write.
CLI::App* AddCopy(CLI::App& app, CommandLine& line) {
    CLI::App* copy = app.add_subcommand(
        "copy", "read a shapefile and write it back with its index and side files");
    copy->add_option("input", line.Input, "the shapefile to read (.shp)")->required();
    copy->add_option("output", line.Output, "the shapefile to write (.shp)")->required();
    AddNoWait(copy, line.Import);
    return copy;
}

CLI::App* AddRecover(CLI::App& app, CommandLine& line) {
    CLI::App* recover = app.add_subcommand(
        "recover",
        "complete what a stopped run left of an output: finish the renames its journal names, "
        "remove its temporary files; say what was done");
    recover->add_option("file", line.Input, "the output (OUT.shp for a copy's set of files)")
        ->required();
    return recover;
}

// The --source-crs taken here is still unchecked text; ParseCommandLine tries it with
// CheckSourceCrs after the parse.
CLI::App* AddCheck(CLI::App& app, CommandLine& line) {
    CLI::App* check = app.add_subcommand(
        "check",
        "say whether an import of a shapefile will be right: its header, index, stray bytes, "
        "table, code page, fields, coordinates and shapes, a finding (ok, warning, problem) a "
        "line with its evidence; exit 1 when a problem would make the import wrong");
    check->add_option("file", line.Input, "the shapefile's main file (.shp)")->required();
    check->add_flag("--json", line.Json, "write the findings as JSON");
    check->add_option("--encoding", line.Import.Encoding, kEncodingHelp)->type_name("NAME");
    check->add_option("--source-crs", line.Import.SourceCrs, kSourceCrsHelp)->type_name("CRS");
    return check;
}

// The options that choose the projection, and which of them go together.
void AddProjectionOptions(CLI::App* imp, RawImport& raw, ImportOptions& o) {
    // Bound as text, as are --scale, --center and --origin, so number and range errors come from
    // TakeProjection, with its own messages.
    CLI::Option* extent = imp->add_option(
        "--extent", raw.Extent,
        "N is the SVG map's longer side in pixels, 10 to 100000, margins and legend aside, "
        "and the length in map units of the bounding box's height or its width along its "
        "southern edge, whichever is longer (default 1000)");
    extent->type_name("N");
    CLI::Option* scale = imp->add_option("--scale", raw.Scale,
                                         "project S units per degree of latitude, 0.000001 to "
                                         "1000000000, around --center, y pointing down");
    scale->type_name("S");
    CLI::Option* center =
        imp->add_option("--center", raw.Center, "the centre of the --scale projection");
    center->type_name("LON,LAT");
    CLI::Option* origin = imp->add_option("--origin", raw.Origin,
                                          "where the centre is placed with --scale (default 0,0)");
    origin->type_name("X,Y");
    // Excluding works in both directions, needing in one, hence the two calls that tie --scale and
    // --center together. --origin needs --scale and through it --center: `--origin 5,5` alone is
    // refused, and so is `--scale 100` without a centre.
    extent->excludes(scale);
    scale->needs(center);
    center->needs(scale);
    origin->needs(scale);
    imp->add_option("--source-crs", o.SourceCrs, kSourceCrsHelp)->type_name("CRS");
}

CLI::App* AddImport(CLI::App& app, ImportOptions& o, RawImport& raw) {
    CLI::App* imp = app.add_subcommand(
        "import",
        "read, project and draw the shapes and read their attribute values through "
        "the field matching dialog, answered by --assign or, with --show, by a person on "
        "screen");
    imp->add_option("shapefile", o.Shapefile, "the shapefile's main file (.shp)")->required();
    // A vector option would otherwise go on taking the words behind it, the shapefile among them.
    // expected(1) limits an occurrence to one word, and TakeAll keeps the values of all
    // occurrences instead of refusing a repetition.
    imp->add_option("--coef", raw.Coefs,
                    "the model's coefficients (repeatable); without any, the attribute table is "
                    "not read")
        ->type_name("NAME[,NAME...]")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    imp->add_option("--assign", raw.Assigns,
                    "match a table field to a coefficient in the dialog (repeatable)")
        ->type_name("FIELD=COEF")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    CLI::Option* show = imp->add_flag(
        "--show", o.Show,
        "show the field matching dialog on screen for a person to answer (needs --coef and "
        "an X display; not with --assign); without --assign it is also shown when a display "
        "is there and ZR_HEADLESS is not set");
    CLI::Option* matchNames = imp->add_flag(
        "--match-names", o.MatchNames,
        "pick each coefficient for the field of its name (case, spaces and underscores aside) "
        "before the dialog is answered; --assign wins");
    CLI::Option* save = imp->add_option(
        "--save-assignments", o.SaveAssignments,
        "save the dialog's choices at OK to FILE, one line a coefficient, for --assignments");
    save->type_name("FILE");
    CLI::Option* replay = imp->add_option(
        "--assignments", o.ReplayedAssignments,
        "replay the choices saved in FILE; choices that no longer fit the table stop the import "
        "(exit 1, nothing written) unless --show or --partial");
    replay->type_name("FILE");
    CLI::Option* partial = imp->add_flag(
        "--partial", o.Partial, "with --assignments: import with the saved choices that fit");
    // Naming an option by text makes CLI11 look it up at once and throw if it is not there, so
    // --coef, and --assign for the rule on --show, must be added before these lines.
    matchNames->needs("--coef");
    save->needs("--coef");
    replay->needs("--coef");
    // --coef is required here indirectly, because --assignments needs it.
    partial->needs(replay);
    imp->add_option("--dbf", o.Table, "the attribute table (default: the .dbf beside the .shp)")
        ->type_name("FILE");
    imp->add_option("--encoding", o.Encoding, kEncodingHelp)->type_name("NAME");
    AddProjectionOptions(imp, raw, o);
    show->excludes("--assign");
    show->needs("--coef");
    imp->add_option("--svg", o.Svg, "write the map as SVG to FILE, or to standard output for -")
        ->type_name("FILE");
    imp->add_option("--csv", o.Csv,
                    "write the values as CSV to FILE instead of standard output (needs --coef)")
        ->type_name("FILE");
    imp->add_option("--color-by", o.ColorBy, "colour the shapes by the numbers of a coefficient")
        ->type_name("COEF");
    AddNoWait(imp, o);
    return imp;
}

// A first word that is no command is named as such, before CLI11 sees it.
Outcome CheckFirstWord(int argc, const char* const* argv) {
    // An empty command line passes, so that RunParser can turn it into the Usage command.
    if (argc <= 1) return {};
    const std::string first = argv[1];
    // Repeats the names registered by the Add functions: a new subcommand must be added here too,
    // or it is refused before CLI11 sees it. Options of a command are not accepted in first place,
    // so `--svg m.svg import` fails on "--svg".
    const bool known = first == "info" || first == "fields" || first == "copy" ||
                       first == "import" || first == "recover" || first == "check" ||
                       first == "--help" || first == "-h" || first == "--version";
    if (known) return {};
    // An empty first word is handled as well: first[0] is then the terminator, and the message
    // speaks of an unknown command.
    return Wrong((first[0] == '-' ? "unknown option '" : "unknown command '") + first + "'");
}

// Runs CLI11; help and version become the Help command, no command at all
// the Usage command.
Outcome RunParser(CLI::App& app, int argc, const char* const* argv, CommandLine& line) {
    // The order of the handlers matters: CallForVersion derives from Success, and Success from
    // ParseError. With the general ones first, a request for the version or the help would end as
    // another case.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion& e) {
        line.Command = Command::Help;
        line.Text = std::string(e.what()) + "\n";
    } catch (const CLI::Success&) {
        line.Command = Command::Help;
        // When a subcommand was already recognized, CLI11 returns the help of that command, as for
        // `zrimport copy --help`.
        line.Text = app.help();
    } catch (const CLI::ParseError& e) {
        // With no words at all the error is just the missing subcommand, which is answered with
        // the help rather than a complaint.
        if (argc > 1) return Wrong(e.what());
        line.Command = Command::Usage;
        line.Text = app.help();
    }
    return {};
}

// Unknown options and surplus arguments, in the order given. CLI11 keeps
// the "--" that ends the options among them.
Outcome CheckExtras(const CLI::App& sub) {
    std::vector<std::string> rest;
    for (const std::string& extra : sub.remaining())
        if (extra != "--") rest.push_back(extra);
    // Options are looked for in a pass of their own, so they are named ahead of surplus arguments:
    // for "extra.shp --bogus" the message is about "--bogus". A lone "-" counts as an argument.
    for (const std::string& extra : rest)
        if (extra.size() > 1 && extra[0] == '-') return Wrong("unknown option '" + extra + "'");
    if (!rest.empty())
        return Wrong(sub.get_name() + ": unexpected argument '" + rest.front() + "'");
    return {};
}

}  // namespace

// Returns a name even when neither table exists, namely the ".dbf" one, so the result is no proof
// of a file. When both exist, ".dbf" wins.
std::string TableBeside(const std::string& shapefile) {
    std::filesystem::path p(shapefile);
    std::filesystem::path lower = p, upper = p;
    lower.replace_extension(".dbf");
    upper.replace_extension(".DBF");
    // With an error code, exists() returns false instead of throwing when a path cannot be
    // examined.
    std::error_code ec;
    if (!std::filesystem::exists(lower, ec) && std::filesystem::exists(upper, ec))
        return upper.string();
    return lower.string();
}

Outcome ParseCommandLine(int argc, const char* const* argv, CommandLine& line) {
    CLI::App app{
        "Reads shapefiles and their dBASE tables through the zr libraries: draws them "
        "as SVG, writes their values as CSV, copies them.",
        "zrimport"};
    // Exactly one command. This is also what makes an empty command line a parse error, on which
    // RunParser bases the Usage command.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("zrimport ") + ZR_VERSION_STRING);
    app.footer(
        "Results go to standard output or the named files; the summary and problems go to "
        "standard error.\nExit status: 0 done, 1 a file that cannot be used, 2 a wrong command "
        "line.\n");
    // CLI11 keeps references into this object, so it must exist until RunParser has returned;
    // CheckImport reads it afterwards.
    RawImport raw;
    // Building the table registers the subcommands, in the order written, and ties each to the
    // value stored once it is parsed.
    const std::pair<CLI::App*, Command> commands[] = {
        {AddInfo(app, line), Command::Info},   {AddFields(app, line), Command::Fields},
        {AddCopy(app, line), Command::Copy},   {AddRecover(app, line), Command::Recover},
        {AddCheck(app, line), Command::Check}, {AddImport(app, line.Import, raw), Command::Import},
    };
    // Has to precede the parse. Without it CLI11 would throw on leftovers with its own wording,
    // and CheckExtras would have nothing to examine.
    for (const auto& c : commands) c.first->allow_extras();

    if (Outcome r = CheckFirstWord(argc, argv); r.Failed()) return r;
    if (Outcome r = RunParser(app, argc, argv, line); r.Failed()) return r;
    // Help and Usage end here because the parse was cut short: required arguments may be absent
    // and the options incomplete.
    if (line.Command == Command::Help || line.Command == Command::Usage) return {};
    for (const auto& [sub, command] : commands) {
        if (!sub->parsed()) continue;
        if (Outcome r = CheckExtras(*sub); r.Failed()) return r;
        line.Command = command;
    }
    // Of the options of `check`, the coordinate system alone needs a test beyond the parser's. The
    // remaining commands besides import are complete at this point.
    if (line.Command == Command::Check) return CheckSourceCrs(line.Import);
    if (line.Command != Command::Import) return {};
    if (Outcome r = CheckImport(raw, line.Import); r.Failed()) return r;
    // Filled in last, so a table named with --dbf is kept and the file system is not searched for
    // a command line already refused.
    if (line.Import.Table.empty()) line.Import.Table = TableBeside(line.Import.Shapefile);
    return {};
}

}  // namespace zrimport
