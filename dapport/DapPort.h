// The window's debug port: an editor's debug adapter client attaches over TCP, on 127.0.0.1 only,
// and debugs the device the window shows. One client at a time; while it is attached its session
// runs the device (Tick replaces the window's own run slice), and when it goes away the window
// runs on as before.
#pragma once

#include "dap/Session.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

class DebugSession;

class DapPort final : public QObject, private Dap::Host {
public:
    explicit DapPort(DebugSession& engine, QObject* parent = nullptr);
    ~DapPort() override;

    // Listens on 127.0.0.1:port (0: a free port). Returns "" or why it cannot.
    QString Listen(quint16 port);
    void Close();
    bool Listening() const { return server.isListening(); }
    quint16 Port() const { return server.serverPort(); }

    // One run-timer tick. True while a client's session controls the run: the window then runs
    // no slice of its own.
    bool Tick();
    bool ClientAttached() const { return session != nullptr; }

    // Said when the run stops or resumes for the client, so the window can show it.
    std::function<void()> OnRunChanged;

private:
    std::string Launch(const nlohmann::json& arguments, Dap::Program& program) override;
    std::string Attach(const nlohmann::json& arguments, Dap::Program& program) override;
    void Disconnect(bool terminate) override;
    void NewConnection();
    void NewSession();
    void Detach();
    void EndClient();

    DebugSession& engine;
    QTcpServer server;
    QPointer<QTcpSocket> client;
    std::unique_ptr<Dap::Session> session;
    bool attached = false; // the client's attach request was taken
    bool wasPaused = false;
};
