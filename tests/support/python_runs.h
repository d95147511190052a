#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// Many runs of Python scripts in one Python process: starting Python and
// importing the DXF library took most of the time of each short reading,
// and a test that reads dozens of files paid it for each.

// A run as the command line gives it: a script file and its arguments, or
// "-c", the script's text and its arguments.
using PythonRun = std::vector<std::string>;

inline PythonRun LibraryRun(const std::string& what, const std::string& path) { return {LibraryScript(), what, path}; }

inline PythonRun InlineRun(const std::string& script, const std::string& path) { return {"-c", script, path}; }

// Runs each script as the command line would, with its own arguments and
// as the main module, catching what it prints and its exit status: for
// each run "<status> <bytes>" on a line of its own, then its output.
inline const char* const kPythonRunsDriver = R"(import contextlib, io, runpy, sys, traceback
data = open(sys.argv[1], 'rb').read()
at = 0
def line():
    global at
    end = data.index(b'\n', at)
    text = data[at:end]
    at = end + 1
    return text
runs = []
while at < len(data):
    args = []
    for _ in range(int(line())):
        size = int(line())
        args.append(data[at:at + size].decode('utf-8', 'surrogateescape'))
        at += size
    runs.append(args)
encoding, errors = sys.stdout.encoding, sys.stdout.errors
for args in runs:
    caught = io.StringIO()
    status = 0
    with contextlib.redirect_stdout(caught), contextlib.redirect_stderr(caught):
        try:
            if args[0] == '-c':
                sys.argv = ['-c'] + args[2:]
                exec(compile(args[1], '<string>', 'exec'), {'__name__': '__main__'})
            else:
                sys.argv = list(args)
                runpy.run_path(args[0], run_name='__main__')
        except SystemExit as end:
            if end.code is None or isinstance(end.code, int):
                status = end.code or 0
            else:
                print(end.code, file=sys.stderr)
                status = 1
        except BaseException:
            traceback.print_exc()
            status = 1
    text = caught.getvalue().encode(encoding, errors)
    sys.stdout.buffer.write(b'%d %d\n' % (status, len(text)) + text)
sys.stdout.buffer.flush()
)";

// The output and exit status of each run, in order. When Python itself
// fails, each run not reported holds status -1 and all Python printed.
inline std::vector<CommandResult> RunPythonEach(const std::vector<PythonRun>& runs) {
  const TempDir dir;
  std::string requests;
  for (const PythonRun& run : runs) {
    requests += std::to_string(run.size()) + "\n";
    for (const std::string& argument : run) requests += std::to_string(argument.size()) + "\n" + argument;
  }
  const CommandResult all = RunCommand("/usr/bin/python3 '" + dir.Write("driver.py", kPythonRunsDriver) + "' '" +
                                       dir.Write("runs", requests) + "'");
  std::vector<CommandResult> results;
  std::size_t at = 0;
  while (results.size() < runs.size()) {
    const std::size_t end = all.output.find('\n', at);
    const std::size_t space = all.output.find(' ', at);
    int status = 0;
    std::size_t size = 0;
    if (end == std::string::npos || space == std::string::npos || space > end ||
        std::from_chars(all.output.data() + at, all.output.data() + space, status).ec != std::errc() ||
        std::from_chars(all.output.data() + space + 1, all.output.data() + end, size).ec != std::errc() ||
        end + 1 + size > all.output.size())
      break;
    results.push_back({status, all.output.substr(end + 1, size)});
    at = end + 1 + size;
  }
  while (results.size() < runs.size()) results.push_back({-1, all.output});
  return results;
}

// A reading compared with another once all are read: what it stands for,
// the place of the run it must match and its own.
struct ComparedReading {
  std::string trace;
  std::size_t expected;
  std::size_t read;
};

inline void ExpectReadingsAlike(const std::vector<std::string>& outputs, const std::vector<ComparedReading>& compared) {
  for (const ComparedReading& c : compared) {
    SCOPED_TRACE(c.trace);
    EXPECT_EQ(outputs[c.read], outputs[c.expected]);
  }
}
