"""The JSON Schema of the defect configuration file, checked with a real
validator: the example and every clean fixture validate, every fixture whose
trap a schema can express fails at the member that holds the trap, and for
every fixture, validity agrees with pcbnames check finding nothing that a
schema could see."""

import json
import os
import re
import subprocess
import sys
import unittest

try:
    import jsonschema
except ImportError:
    jsonschema = None

SCHEMA, EXAMPLE, FIXTURES, PCBNAMES = sys.argv[1:5]

# Fixture -> the members where a schema finds the trap (a key of the root, or
# a path into an entry); none for a clean file or a trap that no schema sees.
EXPECTED = {
    "clean-extra-members.json": [],
    "clean-extreme-codes.json": [],
    "trap-leading-zeros.json": [["03"]],
    "trap-plus-sign.json": [["+8"]],
    "trap-negative-zero.json": [["-0"]],
    "trap-out-of-range.json": [["2147483648"], ["-2147483649"]],
    "trap-space-in-key.json": [[" 3"]],
    "trap-missing-en.json": [["7"]],
    "trap-name-case.json": [["6"]],
    "trap-name-not-string.json": [["10", "cn"]],
    "trap-entry-not-object.json": [["9"]],
    "trap-root-array.json": [[]],
    "traps.json": [["03"], ["+8"], ["6"], ["7"], ["9"], ["10", "cn"], ["2147483648"]],
    # What only pcbnames check sees: a parser keeps one of repeated keys,
    # reads only the first value, and takes 1e999 as infinity.
    "trap-repeated-key.json": [],
    "trap-trailing-content.json": [],
    "trap-number-overflow.json": [],
    "trap-control-and-empty-names.json": [],
}

# Findings of pcbnames check that a schema can express.
SCHEMA_VISIBLE = ("never matches a code", "not an object", "has no \"", "not a string")


def first_value(path):
    """The first JSON value of a file, as the library reads it."""
    with open(path, encoding="utf-8-sig") as file:
        text = file.read()
    decoder = json.JSONDecoder()
    return decoder.raw_decode(text, len(text) - len(text.lstrip()))[0]


def failing_members(validator, instance):
    members = []
    for error in validator.iter_errors(instance):
        if error.validator == "additionalProperties":
            # Reported at the root; the members are the keys it names.
            pattern = next(iter(validator.schema["patternProperties"]))
            members += [[key] for key in error.instance
                        if key not in validator.schema["properties"]
                        and not re.search(pattern, key)]
        else:
            members.append([str(part) for part in error.absolute_path])
    return sorted(members)


@unittest.skipIf(jsonschema is None and not os.environ.get("PCBTRANS_REQUIRE_VALIDATOR"),
                 "python3-jsonschema is not installed")
class SchemaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(SCHEMA, encoding="utf-8") as file:
            schema = json.load(file)
        jsonschema.Draft7Validator.check_schema(schema)
        cls.validator = jsonschema.Draft7Validator(schema)

    def test_the_example_validates_and_names_the_schema(self):
        example = first_value(EXAMPLE)
        self.assertEqual(failing_members(self.validator, example), [])
        self.assertIn("$schema", example)

    def test_every_fixture_fails_exactly_at_its_traps(self):
        fixtures = sorted(name for name in os.listdir(FIXTURES) if name.endswith(".json"))
        self.assertEqual(fixtures, sorted(EXPECTED))
        for name in fixtures:
            with self.subTest(name):
                found = failing_members(self.validator, first_value(os.path.join(FIXTURES, name)))
                self.assertEqual(found, sorted(EXPECTED[name]))

    def test_validity_agrees_with_what_check_finds_that_a_schema_could_see(self):
        for name in sorted(EXPECTED):
            with self.subTest(name):
                path = os.path.join(FIXTURES, name)
                run = subprocess.run([PCBNAMES, "check", "--json", path], capture_output=True,
                                     check=False)
                report = json.loads(run.stdout)
                visible = [d["message"] for d in report["diagnostics"]
                           if d["severity"] != "note"
                           and any(mark in d["message"] for mark in SCHEMA_VISIBLE)]
                valid = not failing_members(self.validator, first_value(path))
                self.assertEqual(valid, not visible, visible)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
