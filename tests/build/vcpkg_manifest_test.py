"""The vcpkg manifest against the build: vcpkg.json holds a baseline, as the
vcpkg of Visual Studio requires in manifest mode, and lists every package
that the build's find_package calls look for under the feature that needs it
(and no port that none of them looks for). The calls are read from the CMake
files that the build reads, followed from the top CMakeLists.txt through its
add_subdirectory and include calls, so the test follows whatever the build
comes to look for.

usage: vcpkg_manifest_test.py SOURCE_DIR
"""
import json
import os
import re
import sys

# The folders whose packages only a feature needs (with its subfolders);
# every other folder's belong to the manifest's own dependencies.
FEATURE_OF_FOLDER = {
    "tests": "tests",
    "tools/pcbnames": "tools",
    "bench": "bench",
}

# Packages that no vcpkg port gives: the system's own, and programs.
NOT_FROM_VCPKG = {
    "Threads": "the system's thread library",
    "PkgConfig": "the pkg-config program",
    "Python3": "the interpreter of the Python tests",
}

BASELINE = re.compile(r"^[0-9a-f]{40}$")
COMMAND = re.compile(r"\b(find_package|include|add_subdirectory)\s*\(([^)]*)\)", re.IGNORECASE)
VARIABLE = re.compile(r"\$\{([A-Za-z_]+)\}")
SET = re.compile(r"\bset\s*\(\s*([A-Za-z_]+)\s+\"?([^\"\s)]+)", re.IGNORECASE)


def port_of(package):
    """vcpkg's port names are the CMake package names in lower case, with
    hyphens for underscores (nlohmann_json, GTest, CLI11, ICU)."""
    return package.lower().replace("_", "-")


def without_comments(text):
    """The text with each line's comment removed; a # inside a quoted
    argument is kept."""
    lines = []
    for line in text.splitlines():
        quoted = False
        for at, char in enumerate(line):
            if char == '"' and (at == 0 or line[at - 1] != "\\"):
                quoted = not quoted
            elif char == "#" and not quoted:
                line = line[:at]
                break
        lines.append(line)
    return "\n".join(lines)


class Build:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.lookups = []  # (package, feature or None, file)
        self.problems = []

    def feature_of(self, folder, inherited):
        relative = os.path.relpath(folder, self.root).replace(os.sep, "/")
        for prefix, feature in FEATURE_OF_FOLDER.items():
            if relative == prefix or relative.startswith(prefix + "/"):
                return feature
        return inherited

    def expand(self, argument, source_dir, list_dir, set_here):
        values = dict(set_here)
        values.update({
            "PROJECT_SOURCE_DIR": self.root,
            "CMAKE_SOURCE_DIR": self.root,
            "CMAKE_CURRENT_SOURCE_DIR": source_dir,
            "CMAKE_CURRENT_LIST_DIR": list_dir,
        })
        unknown = [name for name in VARIABLE.findall(argument) if name not in values]
        if unknown:
            return None
        return VARIABLE.sub(lambda m: values[m.group(1)], argument)

    def read(self, path, source_dir, feature):
        with open(path, encoding="utf-8") as cmake_file:
            text = without_comments(cmake_file.read())
        shown = os.path.relpath(path, self.root)
        # What the file sets to a plain value, such as a folder to add.
        set_here = dict(SET.findall(text))
        for command, arguments in COMMAND.findall(text):
            words = arguments.split()
            if not words:
                continue
            first = words[0].strip('"')
            command = command.lower()
            if command == "find_package":
                self.lookups.append((first, feature, shown))
                continue
            target = self.expand(first, source_dir, os.path.dirname(path), set_here)
            if target is None:
                self.problems.append(f"{shown}: cannot follow {command}({first})")
                continue
            if command == "add_subdirectory":
                folder = os.path.normpath(os.path.join(source_dir, target))
                if os.path.relpath(folder, self.root).startswith(".."):
                    continue  # sources from outside, such as Debian's GoogleTest
                self.read(os.path.join(folder, "CMakeLists.txt"), folder,
                          self.feature_of(folder, feature))
            elif target.endswith(".cmake"):
                self.read(os.path.normpath(os.path.join(source_dir, target)), source_dir, feature)
            # Any other include is a module of CMake's own (GNUInstallDirs).

    def walk(self):
        self.read(os.path.join(self.root, "CMakeLists.txt"), self.root, None)


def dependency_names(entries):
    return {entry if isinstance(entry, str) else entry["name"] for entry in entries}


def problems_of(root):
    with open(os.path.join(root, "vcpkg.json"), encoding="utf-8") as manifest_file:
        manifest = json.load(manifest_file)
    problems = []
    baseline = manifest.get("builtin-baseline")
    configuration = os.path.join(root, "vcpkg-configuration.json")
    if baseline is None and os.path.isfile(configuration):
        with open(configuration, encoding="utf-8") as configuration_file:
            baseline = json.load(configuration_file).get("default-registry", {}).get("baseline")
    if baseline is None:
        problems.append("vcpkg.json has no builtin-baseline, nor vcpkg-configuration.json "
                        "a default registry with a baseline")
    elif not BASELINE.match(baseline):
        problems.append(f"the baseline {baseline!r} is not a vcpkg commit (40 hex digits)")

    core = dependency_names(manifest.get("dependencies", []))
    features = {name: dependency_names(feature.get("dependencies", []))
                for name, feature in manifest.get("features", {}).items()}
    for feature in sorted(set(FEATURE_OF_FOLDER.values()) - set(features)):
        problems.append(f"vcpkg.json has no feature {feature}")

    build = Build(root)
    build.walk()
    problems += build.problems
    looked_for = set()
    for package, feature, path in build.lookups:
        if package in NOT_FROM_VCPKG:
            continue
        port = port_of(package)
        looked_for.add((port, feature))
        if port in core or port in features.get(feature, set()):
            continue
        where = f'the feature "{feature}"' if feature else "the dependencies"
        problems.append(f"{path}: find_package({package}) needs the port {port} under {where}")
    for port in sorted(core):
        if not any(found == port for found, _ in looked_for):
            problems.append(f"vcpkg.json lists {port}, which no find_package looks for")
    for feature, ports in sorted(features.items()):
        for port in sorted(ports - core):
            if (port, feature) not in looked_for:
                problems.append(f'vcpkg.json lists {port} under "{feature}", which no '
                                "find_package of that feature looks for")
    return problems, build.lookups


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    problems, lookups = problems_of(sys.argv[1])
    problems = list(dict.fromkeys(problems))  # a package looked for twice in a file, once
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    packages = sorted({package for package, _, _ in lookups} - set(NOT_FROM_VCPKG))
    print(f"vcpkg.json: a baseline, and every package the build looks for: {', '.join(packages)}")


if __name__ == "__main__":
    main()
