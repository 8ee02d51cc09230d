// Starts pv27-dap for a launch, or connects to a running emulator's port for an attach.
const vscode = require('vscode');

class AdapterFactory {
  createDebugAdapterDescriptor(session) {
    const config = session.configuration;
    if (config.request === 'attach') {
      return new vscode.DebugAdapterServer(config.port || 4727, '127.0.0.1');
    }
    const program = vscode.workspace.getConfiguration('pv27').get('adapterPath') || 'pv27-dap';
    return new vscode.DebugAdapterExecutable(program, []);
  }
}

function activate(context) {
  context.subscriptions.push(
    vscode.debug.registerDebugAdapterDescriptorFactory('pv27', new AdapterFactory()));
}

function deactivate() {}

module.exports = { activate, deactivate };
