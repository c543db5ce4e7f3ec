// Checks every model under a folder with the Khronos glTF validator and the folder's total size.
// Usage: node validate_models.mjs MODELS_DIR MAX_MEGABYTES. Prints one line per file (its errors and
// warnings with their JSON pointers) and a closing "N passed, N failed" line; exits 1 on any error.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { validateBytes } from 'gltf-validator';

const [folder, maxMegabytes] = process.argv.slice(2);
const files = readdirSync(folder).filter((name) => name.endsWith('.glb')).sort();
let passed = 0;
let failed = 0;
let bytes = 0;

for (const name of files) {
  const data = readFileSync(join(folder, name));
  bytes += data.length;
  const report = await validateBytes(new Uint8Array(data), { uri: name, maxIssues: 50 });
  const { numErrors, numWarnings, messages } = report.issues;
  const notes = messages.filter((m) => m.severity <= 1).map((m) => `  ${m.code} at ${m.pointer}: ${m.message}`);
  console.log(`${numErrors ? 'FAIL' : 'ok  '} ${name}: ${numErrors} errors, ${numWarnings} warnings`);
  notes.forEach((line) => console.log(line));
  numErrors ? failed++ : passed++;
}

const megabytes = bytes / (1024 * 1024);
const fits = files.length > 0 && megabytes < Number(maxMegabytes);
console.log(`${fits ? 'ok  ' : 'FAIL'} ${files.length} models, ${megabytes.toFixed(1)} MB in all (limit ${maxMegabytes} MB)`);
fits ? passed++ : failed++;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
