<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>frmGraph</name>
    <message>
        <source>Round</source>
        <translation>Rodada</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Segundos</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Seconds</source>
        <comment>down the axis, a letter a line: the whole word, or the unit where the word takes more than six lines</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>Seconds per won round</source>
        <translation>Segundos por rodada vencida</translation>
    </message>
    <message>
        <source>Round %1: %2 s</source>
        <translation>Rodada %1: %2 s</translation>
    </message>
    <message>
        <source>No round won yet.</source>
        <translation>Nenhuma rodada vencida ainda.</translation>
    </message>
    <message>
        <source>1 round won, in %1 s.</source>
        <translation>1 rodada vencida, em %1 s.</translation>
    </message>
    <message numerus="yes">
        <source>%1 rounds won. First %2 s, fastest %3 s, slowest %4 s, last %5 s.</source>
        <translation>
            <numerusform>%1 rodada vencida. Primeira %2 s, mais rápida %3 s, mais lenta %4 s, última %5 s.</numerusform>
            <numerusform>%1 rodadas vencidas. Primeira %2 s, mais rápida %3 s, mais lenta %4 s, última %5 s.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Values for each bit</source>
        <translation>O valor de cada bit</translation>
    </message>
    <message>
        <source>Bit values: 128, 64, 32, 16, 8, 4, 2, 1</source>
        <translation>Valores dos bits: 128, 64, 32, 16, 8, 4, 2, 1</translation>
    </message>
    <message>
        <source>Computer&apos;s ball, at bit %1</source>
        <translation>Bola do computador, no bit %1</translation>
    </message>
    <message>
        <source>The sum of the computer&apos;s clicks</source>
        <translation>A soma dos cliques do computador</translation>
    </message>
    <message>
        <source>The Goal</source>
        <translation>A meta</translation>
    </message>
    <message>
        <source>The sum of your clicks</source>
        <translation>A soma dos seus cliques</translation>
    </message>
    <message>
        <source>Current difficulty</source>
        <translation>Dificuldade atual</translation>
    </message>
    <message>
        <source>Computer speed per bit</source>
        <translation>Velocidade do computador por bit</translation>
    </message>
    <message>
        <source>How far you are expected to get with your current SPR</source>
        <translation>Até onde você deve chegar com seu SPR atual</translation>
    </message>
    <message>
        <source>Your seconds per round</source>
        <translation>Seus segundos por rodada</translation>
    </message>
    <message>
        <source>(Highlight ENTIRE Validation Code, then press Control-C to copy.)</source>
        <translation>(Selecione TODO o código de validação e copie com Control-C.)</translation>
    </message>
    <message>
        <source>Validation Code:</source>
        <translation>Código de validação:</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Veja</translation>
    </message>
    <message>
        <source>to see</source>
        <translation>para</translation>
    </message>
    <message>
        <source>if you qualify to be listed in the top 50, then copy your Validation</source>
        <translation>saber se você entra no top 50; depois copie seu código de</translation>
    </message>
    <message>
        <source>Code above and send it to:</source>
        <translation>validação e envie para:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Começar</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Speed Graph</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Play Again</source>
        <translation>De novo</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Beep</source>
        <translation>Bipe</translation>
    </message>
    <message>
        <source>Validation code</source>
        <translation>Código de validação</translation>
    </message>
    <message>
        <source>Scoreboard address</source>
        <translation>Endereço do placar</translation>
    </message>
    <message>
        <source>Address to send the validation code to</source>
        <translation>Endereço para enviar o código de validação</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>Enter desired key for: %1</source>
        <translation>Tecla desejada para: %1</translation>
    </message>
    <message>
        <source>Press R to remap keys or click Begin to start the game.</source>
        <translation>Pressione R para trocar as teclas ou clique em Começar.</translation>
    </message>
    <message>
        <source>Change the keys to your liking</source>
        <translation>Escolha as teclas do seu jeito</translation>
    </message>
    <message>
        <source>Default keys are asdfjkl;</source>
        <translation>Teclas padrão: asdfjkl;</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Começar</translation>
    </message>
    <message>
        <source>Click here for eternal torment</source>
        <translation>Clique aqui para um tormento eterno</translation>
    </message>
    <message>
        <source>Loading Quillorn...</source>
        <translation>Carregando o Quillorn...</translation>
    </message>
</context>
<context>
    <name>game</name>
    <message>
        <source>Difficulty: Vanishing Goal</source>
        <translation>Dificuldade: meta fugaz</translation>
    </message>
    <message>
        <source>Difficulty: No Bit Values</source>
        <translation>Dificuldade: sem valores dos bits</translation>
    </message>
    <message>
        <source>Difficulty: No Red Sum</source>
        <translation>Dificuldade: sem soma vermelha</translation>
    </message>
    <message>
        <source>Difficulty: No UnClicking</source>
        <translation>Dificuldade: sem desmarcar</translation>
    </message>
    <message>
        <source>Difficulty: No Blue Sum</source>
        <translation>Dificuldade: sem soma azul</translation>
    </message>
    <message>
        <source>Score:%1</source>
        <translation>Pontos:%1</translation>
    </message>
    <message>
        <source>Projected Score: &lt; 121</source>
        <translation>Previsão: &lt; 121</translation>
    </message>
    <message>
        <source>Difficulty: Normal</source>
        <translation>Dificuldade: normal</translation>
    </message>
    <message>
        <source>Last: n/a , SPR: n/a</source>
        <translation>Última: – , SPR: –</translation>
    </message>
    <message>
        <source>Due to a timer limitation, you cannot begin a round just before midnight.  Please wait a few seconds.  Thank you.</source>
        <translation>Por uma limitação do temporizador, não é possível começar uma rodada logo antes da meia-noite.  Aguarde alguns segundos.  Obrigado.</translation>
    </message>
    <message>
        <source>Your system clock is malfunctioning.  Exiting Quillorn.</source>
        <translation>O relógio do sistema está com defeito.  O Quillorn será fechado.</translation>
    </message>
    <message>
        <source>Projected Score: %1</source>
        <translation>Previsão: %1</translation>
    </message>
    <message>
        <source>Score:%1, Now playing round:%2</source>
        <translation>Pontos:%1, jogando a rodada:%2</translation>
    </message>
    <message>
        <source>second</source>
        <translation>segundo</translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a number with a fraction</comment>
        <translation>
            <numerusform>segundos</numerusform>
            <numerusform>segundos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a whole number</comment>
        <translation>
            <numerusform>segundo</numerusform>
            <numerusform>segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Computer Delay: %1 %2</source>
        <translation>Atraso: %1 %2</translation>
    </message>
    <message>
        <source>Last: %1 , SPR: %2</source>
        <translation>Última: %1 , SPR: %2</translation>
    </message>
    <message>
        <source>round</source>
        <translation>rodada</translation>
    </message>
    <message numerus="yes">
        <source>rounds</source>
        <translation>
            <numerusform>rodada</numerusform>
            <numerusform>rodadas</numerusform>
        </translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4.</source>
        <translation>Você venceu%1 %2 em %3 %4.</translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4. %5 %6 per round.</source>
        <translation>Você venceu%1 %2 em %3 %4. %5 %6 por rodada.</translation>
    </message>
    <message>
        <source>Sorry, you&apos;ll need at least a 90 to get on the scoreboard.  Maybe more by now.  Check the website below.</source>
        <translation>Desculpe, você precisa de pelo menos 90 para entrar no placar.  Talvez mais, a esta altura.  Veja o site abaixo.</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won</source>
        <translation>Seu recorde: %1 %2</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won, %3 s per round</source>
        <translation>Seu recorde: %1 %2, %3 s por rodada</translation>
    </message>
    <message>
        <source>That is a new personal best.</source>
        <translation>É um novo recorde pessoal.</translation>
    </message>
    <message>
        <source>Computer&apos;s bit %1</source>
        <translation>Bit do computador %1</translation>
    </message>
    <message>
        <source>Your bit %1</source>
        <translation>Seu bit %1</translation>
    </message>
    <message>
        <source>Your bit %1 on</source>
        <translation>Seu bit %1 aceso</translation>
    </message>
    <message>
        <source>Your bit %1 off</source>
        <translation>Seu bit %1 apagado</translation>
    </message>
    <message>
        <source>Goal %1</source>
        <translation>Meta %1</translation>
    </message>
    <message>
        <source>Round won in %1.</source>
        <translation>Rodada vencida em %1.</translation>
    </message>
</context>
</TS>
