#include "DapPort.h"

#include "core/Def.h"
#include "dap/ProgramFiles.h"
#include "debugger/DebugSession.h"

#include <QHostAddress>
#include <QTimer>
#include <cstdio>

DapPort::DapPort(DebugSession& e, QObject* parent) : QObject(parent), engine(e)
{
    connect(&server, &QTcpServer::newConnection, this, [this] { NewConnection(); });
}

DapPort::~DapPort() { EndClient(); }

QString DapPort::Listen(quint16 port)
{
    Close();
    // Only this computer may connect: the protocol reads and writes the machine's memory.
    if (!server.listen(QHostAddress::LocalHost, port))
        return QStringLiteral("The debug port %1 cannot be opened: %2").arg(port).arg(server.errorString());
    std::fprintf(stderr, "pv27: debug adapter port listening on 127.0.0.1:%u (this computer only)\n", unsigned(server.serverPort()));
    return {};
}

void DapPort::Close()
{
    EndClient();
    server.close();
}

void DapPort::NewConnection()
{
    while (QTcpSocket* next = server.nextPendingConnection()) {
        if (client) {
            // One client at a time: a second connection is closed at once.
            next->disconnectFromHost();
            connect(next, &QTcpSocket::disconnected, next, &QObject::deleteLater);
            continue;
        }
        client = next;
        NewSession();
        connect(next, &QTcpSocket::readyRead, this, [this] {
            if (!client || !session)
                return;
            const QByteArray bytes = client->readAll();
            session->Feed(std::string_view(bytes.constData(), size_t(bytes.size())));
            if (session->Ended()) {
                // A broken stream ends the connection; after a disconnect request the client may
                // still send (another disconnect), so the connection stays, with a new session.
                if (!session->Fault().empty())
                    QTimer::singleShot(0, this, [this] { EndClient(); });
                else
                    NewSession();
            }
            if (OnRunChanged)
                OnRunChanged();
        });
        connect(next, &QTcpSocket::disconnected, this, [this] { QTimer::singleShot(0, this, [this] { EndClient(); }); });
    }
}

void DapPort::NewSession()
{
    session = std::make_unique<Dap::Session>(static_cast<Dap::Host&>(*this), engine, [this](const std::string& framed) {
        if (client)
            client->write(framed.data(), qint64(framed.size()));
    });
}

void DapPort::Detach()
{
    if (!attached)
        return;
    attached = false;
    // The window runs on as it did before the client came.
    EmulationPaused = wasPaused;
    if (OnRunChanged)
        OnRunChanged();
}

void DapPort::EndClient()
{
    if (session) {
        session->ConnectionLost();
        session.reset();
    }
    Detach();
    if (client) {
        client->disconnectFromHost();
        client->deleteLater();
        client = nullptr;
    }
}

bool DapPort::Tick()
{
    if (!session || !attached)
        return false;
    session->Tick();
    return true;
}

std::string DapPort::Launch(const nlohmann::json&, Dap::Program&)
{
    return "the window's device is already running: use an attach request";
}

std::string DapPort::Attach(const nlohmann::json& arguments, Dap::Program& program)
{
    Dap::FirmwareImage unused;
    if (std::string error = Dap::ReadProgram(arguments, false, unused, program); !error.empty())
        return error;
    // Without a source or files of its own, the names are the run folder's rom.sym.
    if (program.Symbols.Empty()) {
        SymbolFile file = ReadSymbolFile("rom.sym");
        program.Symbols = std::move(file.Table);
    }
    wasPaused = EmulationPaused;
    attached = true;
    return "";
}

void DapPort::Disconnect(bool) { Detach(); }
