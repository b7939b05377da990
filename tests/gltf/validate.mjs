// node validate.mjs VALIDATOR_FOLDER FILE...: Khronos' glTF validator on each .glb or .gltf
// (its .bin and pictures read from beside it). Prints one line per file with its counts, and
// every error and warning below it; exits with 1 when any file has one.
import fs from 'fs';
import path from 'path';
import { createRequire } from 'module';

const [folder, ...files] = process.argv.slice(2);
const validator = createRequire(path.join(path.resolve(folder), 'index.js'))('gltf-validator');
let failed = 0;
for (const file of files) {
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
    uri: file,
    externalResourceFunction: (uri) => new Promise((resolve, reject) => {
      try {
        resolve(new Uint8Array(fs.readFileSync(
          path.resolve(path.dirname(file), decodeURIComponent(uri)))));
      } catch (error) {
        reject(error.toString());
      }
    }),
  });
  const issues = report.issues;
  console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
              `${issues.numInfos} infos, ${issues.numHints} hints`);
  for (const message of issues.messages) {
    // Severity 0 is an error, 1 a warning.
    if (message.severity <= 1) {
      console.log(`  ${message.code} ${message.pointer || ''}: ${message.message}`);
    }
  }
  if (issues.numErrors + issues.numWarnings > 0) {
    failed += 1;
  }
}
process.exit(failed ? 1 : 0);
