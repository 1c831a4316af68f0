// Reads {"pattern": ..., "keys": [...]} on standard input and prints, as a
// JSON array, whether each key matches the pattern as ECMA 262 reads a JSON
// Schema pattern: a search, with Unicode semantics.
"use strict";
const chunks = [];
process.stdin.on("data", (chunk) => chunks.push(chunk));
process.stdin.on("end", () => {
  const { pattern, keys } = JSON.parse(Buffer.concat(chunks).toString("utf8"));
  const expression = new RegExp(pattern, "u");
  process.stdout.write(JSON.stringify(keys.map((key) => expression.test(key))));
});
