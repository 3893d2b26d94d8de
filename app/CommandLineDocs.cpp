/*
 * Turns the declared command tree into a manual page and a bash completion script, so both follow
 * the options without a second list. ManPage writes the fixed sections and lets ManCommand walk
 * each command depth first, with Roff escaping the declared texts; BashCompletion makes its own
 * walk into a map from command path to words, then prints that map as shell case branches. The
 * root must come fully declared, with its description and footer set.
 */
#include "app/CommandLineDocs.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <map>

namespace app {

namespace {

// The filter matters: without one, CLI11 returns only the sub-commands that a parse has found.
std::vector<const CLI::App*> Subcommands(const CLI::App& app) {
  return app.get_subcommands([](const CLI::App*) { return true; });
}

// Text made safe for roff: backslashes and hyphens escaped, no line read as a request.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // Added after the loop, or its own backslash would be escaped too; \& has no width, so the dot
  // or quote no longer starts the line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string OptionLine(const CLI::Option& opt) {
  std::string line = "\\fB" + Roff(opt.get_name(false, true)) + "\\fR";
  // Flags take no value, so their size is 0 and no placeholder follows the name.
  if (opt.get_type_size_max() > 0 && !opt.get_type_name().empty()) line += " \\fI" + Roff(opt.get_type_name()) + "\\fR";
  return line;
}

void ManCommand(const CLI::App& app, const std::string& path, std::string& out) {
  out += ".SS \"" + Roff(path) + "\"\n" + Roff(app.get_description()) + "\n";
  for (const CLI::Option* opt : app.get_options()) {
    // CLI11 hides an option by giving it an empty group.
    if (opt->get_group().empty()) continue;
    out += ".TP\n";
    out += opt->nonpositional() ? OptionLine(*opt) : "\\fI" + Roff(opt->get_name(true)) + "\\fR";
    out += "\n" + Roff(opt->get_description()) + "\n";
  }
  for (const CLI::App* sub : Subcommands(app)) ManCommand(*sub, path + " " + sub->get_name(), out);
}

}  // namespace

std::string ManPage(const CLI::App& root) {
  std::string out = ".TH SWINGRUN 6 \"\" \"swingrun " SWINGRUN_VERSION "\" \"Games\"\n";
  // Drops the leading "swingrun: ": the colon is at index 8, so the text starts at 10. The
  // description must contain a colon and a space.
  out += ".SH NAME\nswingrun \\- " + Roff(root.get_description().substr(root.get_description().find(':') + 2)) + "\n";
  out += ".SH SYNOPSIS\n.B swingrun\n[\\fICOMMAND\\fR] [\\fIOPTIONS\\fR]\n";
  out += ".SH DESCRIPTION\n" + Roff(root.get_footer()) + "\n";
  out +=
      "Every command prints its own help with \\fB\\-\\-help\\fR and does nothing else then. A command line that "
      "is not understood runs nothing and ends with exit status 2.\n";
  out += ".SH COMMANDS\n";
  for (const CLI::App* sub : Subcommands(root)) ManCommand(*sub, "swingrun " + sub->get_name(), out);
  out +=
      ".SH ENVIRONMENT\n.TP\n.B SWINGRUN_DATA\nthe folder of the player profiles when no \\fB\\-\\-data\\fR is "
      "given; else \\fB$XDG_DATA_HOME/swingrun\\fR, else \\fB~/.local/share/swingrun\\fR.\n";
  out +=
      ".SH FILES\n.TP\n.I DATA/PROFILE.prefs.sqlite\nthe settings store of a profile; the save document is under "
      "the key Data.\n.TP\n.I /usr/share/swingrun/content\nthe content the installed game plays.\n";
  out +=
      ".SH EXIT STATUS\n0 when the command did what was asked, 1 when it failed, 2 when the command line was "
      "refused, 130 or 143 after SIGINT or SIGTERM.\n";
  return out;
}

std::string BashCompletion(const CLI::App& root) {
  // For each command path, the words that may follow it.
  std::map<std::string, std::string> words;
  std::function<void(const CLI::App&, const std::string&)> collect = [&](const CLI::App& app, const std::string& path) {
    // Stays valid while the recursion adds entries, since std::map never moves its elements.
    std::string& list = words[path];
    for (const CLI::App* sub : Subcommands(app)) {
      list += sub->get_name() + " ";
      collect(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name());
    }
    for (const CLI::Option* opt : app.get_options()) {
      for (const std::string& name : opt->get_lnames()) list += "--" + name + " ";
      for (const std::string& name : opt->get_snames()) list += "-" + name + " ";
    }
  };
  collect(root, "");
  std::string out = "# bash completion for swingrun, made by `swingrun help --bash-completion`\n_swingrun() {\n";
  out += "  local cur=${COMP_WORDS[COMP_CWORD]} path='' w i\n";
  out += "  for ((i = 1; i < COMP_CWORD; i++)); do\n    w=${COMP_WORDS[i]}\n    case \"$w\" in -*) continue ;; esac\n";
  out += "    case \"${path:+$path }$w\" in\n";
  // Extends path only by words that name a known command: in `prefs list --data x`, x matches no
  // branch and path stays `prefs list`.
  for (const auto& [path, list] : words) {
    if (!path.empty()) out += "      '" + path + "') path=\"${path:+$path }$w\" ;;\n";
  }
  out += "    esac\n  done\n  local words\n  case \"$path\" in\n";
  for (const auto& [path, list] : words) out += "    '" + path + "') words='" + list + "' ;;\n";
  // With no match, `-o default` lets readline complete file names.
  out += "  esac\n  COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n}\ncomplete -o default -F _swingrun swingrun\n";
  return out;
}

}  // namespace app
